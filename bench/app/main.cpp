// Speed and memory of the signed-in app beside a bare Qt Quick floor, in one run.
//
//   marovelle_bench_app [--small] [--json FILE]
//   marovelle_bench_app --soak [--small]
//
// The bench's own process hosts the sized fake service (benchservice.h) and starts two processes of this
// same program, one after the other, both offscreen on the software scene graph: the floor (floorside.cpp)
// and the real app signed in against the service (appside.cpp). Each reports its figures as lines on
// standard output; the bench prints every app figure beside the floor's with the ratio, and with --json
// writes them for comparison between runs. --small runs every step with small sizes (the tests' smoke run:
// no figure means anything there). --soak runs only the app, walked through every main screen and sheet 20
// times (3 with --small), and prints its memory and live QObjects after each round (soakside.cpp).
//
// Why processes of their own: a process's resident memory counts every library page it touched once, so a
// floor measured inside the app's process would come out almost free (Qt is already loaded) and the app's
// figure would hold the floor's rows too; the service's data (ten thousand messages, the pictures) must not
// count against the app either. Start times are measured from the moment the bench spawned the process, so
// loading the libraries counts as it does for a user. Both use the same clock (CLOCK_MONOTONIC).

#include "benchservice.h"
#include "probe.h"
#include "sides.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

Q_IMPORT_QML_PLUGIN(MarovellePlugin)

using namespace Qt::StringLiterals;
using namespace marovelle::bench;

namespace {

using Figures = QMap<QString, double>;

// Runs one side to its end, serving its requests for a burst; its figures, or none when it failed.
// Lines of the protocol other than figures ("@round …") go to `onLine`, split at spaces.
std::optional<Figures> runSide(const QString& side, const Sizes& sizes, BenchService& service,
                               const QProcessEnvironment& base, const QStringList& more = {},
                               const std::function<void(const QList<QByteArray>&)>& onLine = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setProcessEnvironment(base);
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(QStringList{u"--side"_s, side} + sizes.arguments() + more);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Figures figures;
    bool done = false;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [&] {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            const QList<QByteArray> parts = line.split(' ');
            if (parts.value(0) == "@figure" && parts.size() == 3) {
                figures.insert(QString::fromUtf8(parts[1]), parts[2].toDouble());
            } else if (parts.value(0) == "@burst" && parts.size() == 4) {
                service.burst(QString::fromUtf8(parts[1]), parts[2].toInt(), parts[3].toInt(),
                              [&process] { process.write("@burst-done\n"); });
            } else if (line == "@done") {
                done = true;
            } else if (line.startsWith('@') && onLine) {
                onLine(parts);
            } else if (!line.isEmpty()) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(side), line.constData());
            }
        }
    });
    QProcessEnvironment environment = base;
    const qint64 spawned = monotonicNs();
    environment.insert(u"MAROVELLE_BENCH_SPAWNED"_s, QString::number(spawned));
    process.setProcessEnvironment(environment);
    process.start();
    if (!process.waitForStarted(30000))
        return std::nullopt;
    waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20 * 60 * 1000);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    if (!done || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "bench: the %s did not finish its steps (exit %d)\n", qPrintable(side),
                     process.exitCode());
        return std::nullopt;
    }
    return figures;
}

struct Row {
    const char* key;
    const char* title;
    // The goal as text, and whether the figures meet it (none: no goal on this figure).
    const char* goal = "";
    std::function<bool(const Figures& app, const Figures& floor)> met = {};
};

QString number(double value)
{
    return std::isnan(value) ? u"—"_s : QString::number(value, 'f', value >= 100 ? 0 : 1);
}

// The soak's rounds side by side: the resident and proportional memory and the live QObjects after each, and
// whether they stayed flat after the first round (every round within a few MB and a few dozen objects of the
// one before it).
int soak(BenchService& service, const Sizes& sizes, const QProcessEnvironment& environment, int rounds)
{
    struct Round {
        double rssMb = 0;
        double pssMb = 0;
        qint64 objects = 0;
    };
    QList<Round> seen;
    qint64 warnings = -1;
    const auto onLine = [&](const QList<QByteArray>& parts) {
        if (parts.value(0) == "@warnings" && parts.size() == 2)
            warnings = parts[1].toLongLong();
        if (parts.value(0) != "@round" || parts.size() != 5)
            return;
        const Round round{parts[2].toDouble() / (1024.0 * 1024.0), parts[3].toDouble() / (1024.0 * 1024.0),
                          parts[4].toLongLong()};
        seen.append(round);
        std::printf("%5lld %9.1f %9.1f %10lld\n", parts[1].toLongLong(), round.rssMb, round.pssMb, round.objects);
        std::fflush(stdout);
    };
    std::printf("\nThe signed-in app walked through every main screen and sheet %d times (offscreen, software scene "
                "graph)\n\n%5s %9s %9s %10s\n",
                rounds, "round", "RSS (MB)", "PSS (MB)", "QObjects");
    if (!runSide(u"soak"_s, sizes, service, environment, {u"--rounds"_s, QString::number(rounds)}, onLine))
        return 1;
    if (seen.size() != rounds + 1) {
        std::fprintf(stderr, "bench: the soak reported %lld of its %d rounds\n", qsizetype(seen.size()) - 1, rounds);
        return 1;
    }
    // From the first round on: the largest change from one round to the next.
    constexpr double flatMb = 4;
    constexpr qint64 flatObjects = 40;
    double stepMb = 0;
    qint64 stepObjects = 0;
    for (qsizetype i = 2; i < seen.size(); ++i) {
        stepMb = std::max(stepMb, std::abs(seen[i].rssMb - seen[i - 1].rssMb));
        stepObjects = std::max(stepObjects, std::abs(seen[i].objects - seen[i - 1].objects));
    }
    const bool flat = stepMb <= flatMb && stepObjects <= flatObjects;
    std::printf("\nafter the first round: RSS %.1f → %.1f MB, QObjects %lld → %lld; largest change between rounds "
                "%.1f MB and %lld objects (flat: ≤ %.0f MB and ≤ %lld objects): %s\n",
                seen[1].rssMb, seen.last().rssMb, seen[1].objects, seen.last().objects, stepMb, stepObjects, flatMb,
                flatObjects, flat ? "met" : "NOT met");
    std::printf("QML warnings during the walk: %lld\n", warnings);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--side") != 0)
            continue;
        const qint64 spawned = qEnvironmentVariable("MAROVELLE_BENCH_SPAWNED").toLongLong();
        if (std::strcmp(argv[i + 1], "soak") == 0) {
            int rounds = 1;
            for (int j = 1; j + 1 < argc; ++j) {
                if (std::strcmp(argv[j], "--rounds") == 0)
                    rounds = std::atoi(argv[j + 1]);
            }
            return runSoak(argc, argv, rounds);
        }
        return std::strcmp(argv[i + 1], "app") == 0 ? runApp(argc, argv, spawned) : runFloor(argc, argv, spawned);
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(u"The signed-in app's speed and memory beside a bare Qt Quick floor"_s);
    options.addHelpOption();
    const QCommandLineOption smallOption(u"small"_s, u"Small sizes: only proves that every step runs."_s);
    const QCommandLineOption jsonOption(u"json"_s, u"Write the figures to this file as JSON."_s, u"file"_s);
    const QCommandLineOption soakOption(u"soak"_s, u"Walk every screen and sheet again and again; memory per round."_s);
    options.addOption(smallOption);
    options.addOption(jsonOption);
    options.addOption(soakOption);
    options.process(app);
    const Sizes sizes = options.isSet(smallOption) ? Sizes::small() : Sizes::full();

    BenchService service(sizes);
    if (!service.start()) {
        std::fprintf(stderr, "bench: the service could not listen on loopback\n");
        return 1;
    }
    QTemporaryDir home;
    QFile identity(home.filePath(u"identity.plist"_s));
    if (!home.isValid() || !identity.open(QIODevice::WriteOnly) || identity.write(service.identityConfiguration()) < 0)
        return 1;
    identity.close();
    const QByteArray session = service.savedSession();
    if (session.isEmpty()) {
        std::fprintf(stderr, "bench: the saved session could not be made\n");
        return 1;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
    environment.insert(u"TZ"_s, u"Asia/Ho_Chi_Minh"_s);
    environment.insert(u"MAROVELLE_BENCH_API"_s, service.baseUrl().toString());
    environment.insert(u"MAROVELLE_BENCH_IDENTITY"_s, identity.fileName());
    environment.insert(u"MAROVELLE_BENCH_SESSION"_s, QString::fromLatin1(session.toBase64()));
    // A user's folders of its own, empty: a cold start with nothing cached.
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        environment.insert(QString::fromLatin1(folder), home.filePath(QString::fromLatin1(folder).toLower()));
    // No session bus: the app's notifications go nowhere, and nothing waits for a bus to start.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"disabled:"_s);
    // A measured process ends as soon as its figures are out, with the app's loops still waiting on the
    // network; in a sanitizer build that would read as leaks. Leaks are the tests' business, not the bench's.
    environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);

    if (options.isSet(soakOption))
        return soak(service, sizes, environment, options.isSet(smallOption) ? 3 : 20);

    const std::optional<Figures> floor = runSide(u"floor"_s, sizes, service, environment);
    const std::optional<Figures> measured = runSide(u"app"_s, sizes, service, environment);
    if (!floor || !measured)
        return 1;

    const auto at = [](const Figures& figures, const char* key) { return figures.value(QString::fromLatin1(key), NAN); };
    const QList<Row> rows{
        {"start.first_frame", "start → first frame (ms)"},
        {"start.inbox_painted", "start → inbox painted (ms)", "≤ 3× floor, < 400 ms",
         [&](const Figures& a, const Figures& f) {
             return at(a, "start.inbox_painted") <= 3 * at(f, "start.first_frame")
                    && at(a, "start.inbox_painted") < 400;
         }},
        {"open.p50", "open cached chat p50 (ms)"},
        {"open.p99", "open cached chat p99 (ms)", "< 80 ms",
         [&](const Figures& a, const Figures&) { return at(a, "open.p99") < 80; }},
        {"open.objects_made", "QObjects made per open", "≤ 1500 (a third of 4500)",
         [&](const Figures& a, const Figures&) { return at(a, "open.objects_made") <= 1500; }},
        {"open.share_before_sync", "open: step+polish share (%)"},
        {"open.share_sync", "open: sync share (%)"},
        {"open.share_render", "open: render share (%)"},
        {"scroll.p50", "scroll frame p50 (ms)"},
        {"scroll.p95", "scroll frame p95 (ms)"},
        {"scroll.p99", "scroll frame p99 (ms)", "< 12 ms",
         [&](const Figures& a, const Figures&) { return at(a, "scroll.p99") < 12; }},
        {"scroll.max", "scroll longest frame (ms)", "< 33 ms",
         [&](const Figures& a, const Figures&) { return at(a, "scroll.max") < 33; }},
        {"scroll.frames", "scroll frames (count)"},
        {"scroll.share_before_sync", "scroll: step+polish share (%)"},
        {"scroll.share_sync", "scroll: sync share (%)"},
        {"scroll.share_render", "scroll: render share (%)"},
        {"burst.p99", "burst frame p99 (ms)"},
        {"burst.longest", "burst longest frame (ms)", "< 33 ms",
         [&](const Figures& a, const Figures&) { return at(a, "burst.longest") < 33; }},
        {"burst.resets", "burst model resets", "none",
         [&](const Figures& a, const Figures&) { return at(a, "burst.resets") == 0; }},
        {"rss.start", "RSS after start (MB)"},
        {"rss.opens", "RSS after the opens (MB)"},
        {"rss.scroll", "RSS, long chat scrolled (MB)", "≤ 2× floor",
         [&](const Figures& a, const Figures& f) { return at(a, "rss.scroll") <= 2 * at(f, "rss.scroll"); }},
        {"rss.burst", "RSS after the burst (MB)"},
        {"rss.pictures", "RSS after picture chats (MB)", "≤ long chat's + 60 MB",
         [&](const Figures& a, const Figures&) { return at(a, "rss.pictures") - at(a, "rss.scroll") <= 60; }},
        {"pictures.largest_kb", "largest cached picture (KB)", "≤ drawn size × ratio × 4",
         [&](const Figures& a, const Figures&) {
             return at(a, "pictures.largest_kb") <= at(a, "pictures.drawn_limit_kb");
         }},
        {"pss.start", "PSS after start (MB)"},
        {"pss.scroll", "PSS, long chat scrolled (MB)"},
        {"pss.pictures", "PSS after picture chats (MB)"},
        {"objects.start", "live QObjects after start"},
        {"objects.opens", "live QObjects after the opens"},
        {"objects.scroll", "live QObjects, long chat scrolled"},
        {"objects.burst", "live QObjects after the burst"},
        {"objects.pictures", "live QObjects after pictures"},
    };

    std::printf("\nThe signed-in app beside a bare Qt Quick floor (offscreen, software scene graph)\n");
    std::printf("%d conversations, chats of %d messages opened %d× each, %d messages scrolled, a burst of %d at "
                "%d/s, %d picture chats\n\n",
                sizes.conversations, sizes.cachedMessages, sizes.openRounds, sizes.longMessages, sizes.burstMessages,
                sizes.burstPerSecond, sizes.pictureChats);
    std::printf("%-32s %9s %9s %7s  %s\n", "figure", "app", "floor", "ratio", "goal");
    QJsonObject json;
    for (const Row& row : rows) {
        const double a = at(*measured, row.key);
        const double f = at(*floor, row.key);
        const double ratio = f > 0 ? a / f : NAN;
        QString goal = QString::fromUtf8(row.goal);
        if (row.met)
            goal += row.met(*measured, *floor) ? u": met"_s : u": NOT met"_s;
        std::printf("%-32s %9s %9s %7s  %s\n", row.title, qPrintable(number(a)), qPrintable(number(f)),
                    std::isnan(ratio) ? "—" : qPrintable(QString::number(ratio, 'f', 2)), qPrintable(goal));
        json.insert(QString::fromLatin1(row.key),
                    QJsonObject{{u"app"_s, a}, {u"floor"_s, f}, {u"ratio"_s, std::isnan(ratio) ? QJsonValue() : ratio},
                                {u"met"_s, row.met ? QJsonValue(row.met(*measured, *floor)) : QJsonValue()}});
    }
    std::printf("\nlong chat: %.0f messages listed, all pages loaded in %.0f ms; burst: %.0f of %d arrived (%s)\n",
                at(*measured, "scroll.messages"), at(*measured, "scroll.load_all_pages"),
                at(*measured, "burst.arrived"), sizes.burstMessages,
                at(*measured, "burst.arrived") == sizes.burstMessages ? "all: met" : "NOT all: NOT met");
    std::printf("picture memory cache: %.1f MB of its %.0f MB limit (%.0f pictures, %.1f MB added by the picture "
                "chats)\n",
                at(*measured, "pictures.cache_mb"), at(*measured, "pictures.cache_limit_mb"),
                at(*measured, "pictures.cached_images"), at(*measured, "pictures.cache_growth_mb"));
    std::fflush(stdout);
    for (auto it = measured->cbegin(); it != measured->cend(); ++it) {
        if (!json.contains(it.key()))
            json.insert(it.key(), QJsonObject{{u"app"_s, it.value()}});
    }

    if (options.isSet(jsonOption)) {
        QFile out(options.value(jsonOption));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || out.write(QJsonDocument(QJsonObject{{u"figures"_s, json},
                                                   {u"sizes"_s, sizes.arguments().constLast()}})
                             .toJson()) < 0) {
            std::fprintf(stderr, "bench: cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    return 0;
}
