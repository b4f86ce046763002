// Speed and memory of the signed-in app beside a bare Qt Quick floor, in one run.
//
//   marovelle_bench_app [--small] [--rounds N] [--json FILE]
//   marovelle_bench_app --soak [--small]
//
// The bench's own process hosts the sized fake service (benchservice.h) and, for each of N rounds (five
// unless told), starts two processes one after the other, both offscreen on the software scene graph: the
// real app signed in against the service (a process of this same program, appside.cpp), then the floor
// (marovelle_bench_floor beside it, which links Qt Quick and nothing of ours) drawing the app's own rows at
// the widths the app drew them. Each reports its figures as lines on standard output; the bench prints the
// median of every figure over the rounds, app beside floor with the ratio and the goal, and with --json writes
// them for comparison between runs. --small runs one round of every step with small sizes (the tests' smoke
// run: no figure means anything there). A step that fails on either side fails the bench.
// --soak runs only the app, walked through every main screen and sheet 20 times (3 with --small), and prints its
// memory and live QObjects after each round (soakside.cpp).
//
// Why processes of their own: a process's resident memory counts every library page it touched once, so a
// floor measured inside the app's process would come out almost free (Qt is already loaded) and the app's
// figure would hold the floor's rows too; the service's data (ten thousand messages, the pictures) must not
// count against the app either. Start times are measured from the moment the bench spawned the process, so
// loading the libraries counts as it does for a user. Both use the same clock (CLOCK_MONOTONIC), and both run
// with Qt's frame timer off (QT_QPA_UPDATE_IDLE_TIME=0): a frame then costs what its work costs, on both sides.

#include "benchservice.h"
#include "probe.h"
#include "sides.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSet>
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
std::optional<Figures> runSide(const QString& side, const QString& program, const QStringList& arguments,
                               BenchService& service, const QProcessEnvironment& base,
                               const std::function<void(const QList<QByteArray>&)>& onLine = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setProcessEnvironment(base);
    process.setProgram(program);
    process.setArguments(arguments);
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

// The figures of every round, and the median of each over them.
struct Rounds {
    QList<Figures> each;
    Figures median;

    void add(const Figures& figures) { each.append(figures); }
    void finish()
    {
        QSet<QString> keys;
        for (const Figures& round : each) {
            for (auto it = round.cbegin(); it != round.cend(); ++it)
                keys.insert(it.key());
        }
        for (const QString& key : keys) {
            std::vector<double> values;
            for (const Figures& round : each) {
                if (round.contains(key))
                    values.push_back(round.value(key));
            }
            median.insert(key, percentile(values, 0.5));
        }
    }
    // The largest value of a figure over the rounds (a goal that must hold in every round).
    double worst(const QString& key) const
    {
        double most = NAN;
        for (const Figures& round : each)
            most = std::isnan(most) ? round.value(key, NAN) : std::max(most, round.value(key, NAN));
        return most;
    }
};

struct Row {
    const char* key;
    const char* title;
    // The goal as text, and whether the figures meet it (none: no goal on this figure).
    const char* goal = "";
    std::function<bool(const Rounds& app, const Rounds& floor)> met = {};
};

QString number(double value)
{
    return std::isnan(value) ? u"—"_s : QString::number(value, 'f', value >= 100 ? 0 : 1);
}

QJsonArray jsonTexts(const QStringList& texts)
{
    return QJsonArray::fromStringList(texts);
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
    if (!runSide(u"soak"_s, QCoreApplication::applicationFilePath(),
                 QStringList{u"--side"_s, u"soak"_s} + sizes.arguments() + QStringList{u"--rounds"_s, QString::number(rounds)},
                 service, environment, onLine))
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
        if (std::strcmp(argv[i + 1], "soak") == 0) {
            int rounds = 1;
            for (int j = 1; j + 1 < argc; ++j) {
                if (std::strcmp(argv[j], "--rounds") == 0)
                    rounds = std::atoi(argv[j + 1]);
            }
            return runSoak(argc, argv, rounds);
        }
        if (std::strcmp(argv[i + 1], "app") == 0)
            return runApp(argc, argv, qEnvironmentVariable("MAROVELLE_BENCH_SPAWNED").toLongLong());
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(u"The signed-in app's speed and memory beside a bare Qt Quick floor"_s);
    options.addHelpOption();
    const QCommandLineOption smallOption(u"small"_s, u"Small sizes, one round: only proves that every step runs."_s);
    const QCommandLineOption roundsOption(u"rounds"_s, u"Rounds of both sides (five unless told)."_s, u"n"_s);
    const QCommandLineOption jsonOption(u"json"_s, u"Write the figures to this file as JSON."_s, u"file"_s);
    const QCommandLineOption soakOption(u"soak"_s, u"Walk every screen and sheet again and again; memory per round."_s);
    options.addOption(smallOption);
    options.addOption(roundsOption);
    options.addOption(jsonOption);
    options.addOption(soakOption);
    options.process(app);
    const bool small = options.isSet(smallOption);
    const Sizes sizes = small ? Sizes::small() : Sizes::full();
    const int roundCount = std::max(1, options.isSet(roundsOption) ? options.value(roundsOption).toInt() : small ? 1 : 5);
    const QString floorProgram = QCoreApplication::applicationDirPath() + u"/marovelle_bench_floor"_s;
    if (!QFileInfo(floorProgram).isExecutable()) {
        std::fprintf(stderr, "bench: no floor program at %s\n", qPrintable(floorProgram));
        return 1;
    }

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
    // The rows the floor draws: the texts the service serves the app.
    QFile rowsFile(home.filePath(u"rows.json"_s));
    QStringList burst;
    for (int n = 1; n <= sizes.burstMessages; ++n)
        burst.append(BenchService::burstText(n));
    const QJsonObject floorRows{{u"inbox"_s, jsonTexts(service.inboxRows())},
                           {u"chatA"_s, jsonTexts(service.chatTexts(BenchService::cachedChat(0)))},
                           {u"chatB"_s, jsonTexts(service.chatTexts(BenchService::cachedChat(1)))},
                           {u"long"_s, jsonTexts(service.chatTexts(BenchService::longChat()))},
                           {u"burst"_s, jsonTexts(burst)},
                           {u"internalA"_s, jsonTexts(service.internalChatTexts(0))},
                           {u"internalB"_s, jsonTexts(service.internalChatTexts(1))},
                           {u"internalLong"_s, jsonTexts(service.internalChatTexts(2))},
                           {u"orders"_s, jsonTexts(service.orderRows())},
                           {u"customers"_s, jsonTexts(service.customerRows())}};
    if (!rowsFile.open(QIODevice::WriteOnly) || rowsFile.write(QJsonDocument(floorRows).toJson(QJsonDocument::Compact)) < 0)
        return 1;
    rowsFile.close();
    const QByteArray session = service.savedSession();
    if (session.isEmpty()) {
        std::fprintf(stderr, "bench: the saved session could not be made\n");
        return 1;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
    // A frame asked for is drawn at once, not after Qt's 5 ms update timer: both sides pay what their work
    // costs, and nothing else.
    environment.insert(u"QT_QPA_UPDATE_IDLE_TIME"_s, u"0"_s);
    environment.insert(u"TZ"_s, u"Asia/Ho_Chi_Minh"_s);
    environment.insert(u"MAROVELLE_BENCH_API"_s, service.baseUrl().toString());
    environment.insert(u"MAROVELLE_BENCH_IDENTITY"_s, identity.fileName());
    environment.insert(u"MAROVELLE_BENCH_SESSION"_s, QString::fromLatin1(session.toBase64()));
    environment.insert(u"MAROVELLE_BENCH_INTERNAL"_s,
                       QStringList{service.internalChat(0), service.internalChat(1), service.internalChat(2)}.join(u','));
    // No session bus: the app's notifications go nowhere, and nothing waits for a bus to start.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"disabled:"_s);
    // A measured process ends as soon as its figures are out, with the app's loops still waiting on the
    // network; in a sanitizer build that would read as leaks. Leaks are the tests' business, not the bench's.
    environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);

    if (options.isSet(soakOption)) {
        // A user's folders of their own, empty: a cold start with nothing cached.
        QTemporaryDir user;
        QProcessEnvironment soakEnvironment = environment;
        for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            soakEnvironment.insert(QString::fromLatin1(folder), user.filePath(QString::fromLatin1(folder).toLower()));
        return soak(service, sizes, soakEnvironment, small ? 3 : 20);
    }

    Rounds measured;
    Rounds floor;
    for (int round = 0; round < roundCount; ++round) {
        // A user's folders of their own, empty at each round: a cold start with nothing cached; the chats as
        // they were made.
        service.resetBursts();
        QTemporaryDir user;
        QProcessEnvironment roundEnvironment = environment;
        for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            roundEnvironment.insert(QString::fromLatin1(folder), user.filePath(QString::fromLatin1(folder).toLower()));
        const std::optional<Figures> appRound =
            runSide(u"app"_s, QCoreApplication::applicationFilePath(), QStringList{u"--side"_s, u"app"_s} + sizes.arguments(),
                    service, roundEnvironment);
        if (!appRound)
            return 1;
        QStringList widths;
        for (const char* key : {"layout.inbox_width", "layout.chat_text_width", "layout.orders_width",
                                "layout.customers_width", "layout.internal_text_width"})
            widths.append(QString::number(appRound->value(QString::fromLatin1(key))));
        const std::optional<Figures> floorRound =
            runSide(u"floor"_s, floorProgram,
                    QStringList{u"--rows"_s, rowsFile.fileName(), u"--widths"_s, widths.join(u',')} + sizes.arguments(), service,
                    roundEnvironment);
        if (!floorRound)
            return 1;
        measured.add(*appRound);
        floor.add(*floorRound);
        std::fprintf(stderr, "bench: round %d of %d done\n", round + 1, roundCount);
    }
    measured.finish();
    floor.finish();

    const auto at = [](const Rounds& rounds, const char* key) { return rounds.median.value(QString::fromLatin1(key), NAN); };
    const QList<Row> rows{
        {"start.first_frame", "start → first frame (ms)"},
        {"start.inbox_painted", "start → inbox painted (ms)", "≤ 3× floor, < 300 ms",
         [&](const Rounds& a, const Rounds& f) {
             return at(a, "start.inbox_painted") <= 3 * at(f, "start.first_frame")
                    && at(a, "start.inbox_painted") < 300;
         }},
        {"start.qml_files", "QML files compiled before the inbox", "≤ a third of the app's",
         [&](const Rounds& a, const Rounds&) { return at(a, "start.qml_files") * 3 <= at(a, "start.qml_files_in_app"); }},
        {"start.qml_files_in_app", "QML files in the app"},
        {"open.p50", "open cached chat p50 (ms)"},
        {"open.p99", "open cached chat p99 (ms)", "< 80 ms every round",
         [&](const Rounds& a, const Rounds&) { return a.worst(u"open.p99"_s) < 80; }},
        {"open.objects_made", "QObjects made per open", "≤ 1200",
         [&](const Rounds& a, const Rounds&) { return at(a, "open.objects_made") <= 1200; }},
        {"open.share_before_sync", "open: step+polish share (%)"},
        {"open.share_sync", "open: sync share (%)"},
        {"open.share_render", "open: render share (%)"},
        {"scroll.p50", "scroll frame p50 (ms)"},
        {"scroll.p95", "scroll frame p95 (ms)"},
        {"scroll.p99", "scroll frame p99 (ms)", "≤ 2× floor",
         [&](const Rounds& a, const Rounds& f) { return at(a, "scroll.p99") <= 2 * at(f, "scroll.p99"); }},
        {"scroll.max", "scroll longest frame (ms)", "< 33 ms",
         [&](const Rounds& a, const Rounds&) { return at(a, "scroll.max") < 33; }},
        {"scroll.frames", "scroll frames (count)"},
        {"scroll.share_before_sync", "scroll: step+polish share (%)"},
        {"scroll.share_sync", "scroll: sync share (%)"},
        {"scroll.share_render", "scroll: render share (%)"},
        {"internal_open.p50", "open cached internal chat p50 (ms)"},
        {"internal_open.p99", "open cached internal chat p99 (ms)", "< 80 ms every round",
         [&](const Rounds& a, const Rounds&) { return a.worst(u"internal_open.p99"_s) < 80; }},
        {"internal_open.objects_made", "QObjects made per internal open", "≤ 1200",
         [&](const Rounds& a, const Rounds&) { return at(a, "internal_open.objects_made") <= 1200; }},
        {"internal_scroll.p50", "internal scroll frame p50 (ms)"},
        {"internal_scroll.p99", "internal scroll frame p99 (ms)", "≤ 2× floor",
         [&](const Rounds& a, const Rounds& f) { return at(a, "internal_scroll.p99") <= 2 * at(f, "internal_scroll.p99"); }},
        {"internal_scroll.max", "internal scroll longest frame (ms)", "< 33 ms",
         [&](const Rounds& a, const Rounds&) { return at(a, "internal_scroll.max") < 33; }},
        {"orders.p50", "orders list frame p50 (ms)"},
        {"orders.p99", "orders list frame p99 (ms)", "≤ 2× floor",
         [&](const Rounds& a, const Rounds& f) { return at(a, "orders.p99") <= 2 * at(f, "orders.p99"); }},
        {"orders.max", "orders list longest frame (ms)", "< 33 ms",
         [&](const Rounds& a, const Rounds&) { return at(a, "orders.max") < 33; }},
        {"customers.p50", "customers list frame p50 (ms)"},
        {"customers.p99", "customers list frame p99 (ms)", "≤ 2× floor",
         [&](const Rounds& a, const Rounds& f) { return at(a, "customers.p99") <= 2 * at(f, "customers.p99"); }},
        {"customers.max", "customers list longest frame (ms)", "< 33 ms",
         [&](const Rounds& a, const Rounds&) { return at(a, "customers.max") < 33; }},
        {"burst.p99", "burst frame p99 (ms)"},
        {"burst.longest", "burst longest frame (ms)", "< 33 ms",
         [&](const Rounds& a, const Rounds&) { return at(a, "burst.longest") < 33; }},
        {"burst.arrived", "burst messages arrived", "all",
         [&, sizes](const Rounds& a, const Rounds&) { return at(a, "burst.arrived") == sizes.burstMessages; }},
        {"burst.resets", "burst model resets", "none",
         [&](const Rounds& a, const Rounds&) { return a.worst(u"burst.resets"_s) == 0; }},
        {"rss.start", "RSS after start (MB)"},
        {"rss.opens", "RSS after the opens (MB)"},
        {"rss.scroll", "RSS, long chat scrolled (MB)", "≤ 2.5× floor",
         [&](const Rounds& a, const Rounds& f) { return at(a, "rss.scroll") <= 2.5 * at(f, "rss.scroll"); }},
        {"rss.burst", "RSS after the burst (MB)"},
        {"rss.pictures", "RSS after picture chats (MB)", "≤ long chat's + 60 MB",
         [&](const Rounds& a, const Rounds&) { return at(a, "rss.pictures") - at(a, "rss.scroll") <= 60; }},
        {"pictures.largest_kb", "largest cached picture (KB)", "≤ drawn size × ratio × 4",
         [&](const Rounds& a, const Rounds&) {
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

    std::printf("\nThe signed-in app beside a bare Qt Quick floor (offscreen, software scene graph, frame timer off)\n");
    std::printf("%d conversations, chats of %d messages opened %d× each, %d messages scrolled (both chats), a burst "
                "of %d at %d/s, %d picture chats, %d orders, %d customers; the median of %d rounds\n\n",
                sizes.conversations, sizes.cachedMessages, sizes.openRounds, sizes.longMessages, sizes.burstMessages,
                sizes.burstPerSecond, sizes.pictureChats, sizes.orders, sizes.customers, roundCount);
    std::printf("%-38s %9s %9s %7s  %s\n", "figure", "app", "floor", "ratio", "goal");
    QJsonObject json;
    bool allMet = true;
    for (const Row& row : rows) {
        const double a = at(measured, row.key);
        const double f = at(floor, row.key);
        const double ratio = f > 0 ? a / f : NAN;
        QString goal = QString::fromUtf8(row.goal);
        const bool met = row.met && row.met(measured, floor);
        if (row.met) {
            goal += met ? u": met"_s : u": NOT met"_s;
            allMet = allMet && met;
        }
        std::printf("%-38s %9s %9s %7s  %s\n", row.title, qPrintable(number(a)), qPrintable(number(f)),
                    std::isnan(ratio) ? "—" : qPrintable(QString::number(ratio, 'f', 2)), qPrintable(goal));
        json.insert(QString::fromLatin1(row.key),
                    QJsonObject{{u"app"_s, a}, {u"floor"_s, f}, {u"ratio"_s, std::isnan(ratio) ? QJsonValue() : ratio},
                                {u"met"_s, row.met ? QJsonValue(met) : QJsonValue()}});
    }
    std::printf("\nlong chat: %.0f messages listed, all pages loaded in %.0f ms\n",
                at(measured, "scroll.messages"), at(measured, "scroll.load_all_pages"));
    std::printf("picture memory cache: %.1f MB of its %.0f MB limit (%.0f pictures, %.1f MB added by the picture "
                "chats)\n",
                at(measured, "pictures.cache_mb"), at(measured, "pictures.cache_limit_mb"),
                at(measured, "pictures.cached_images"), at(measured, "pictures.cache_growth_mb"));
    std::printf("every goal: %s\n", allMet ? "met" : "NOT met");
    std::fflush(stdout);
    for (auto it = measured.median.cbegin(); it != measured.median.cend(); ++it) {
        if (!json.contains(it.key()))
            json.insert(it.key(), QJsonObject{{u"app"_s, it.value()}});
    }

    if (options.isSet(jsonOption)) {
        QFile out(options.value(jsonOption));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || out.write(QJsonDocument(QJsonObject{{u"figures"_s, json},
                                                   {u"rounds"_s, roundCount},
                                                   {u"sizes"_s, sizes.arguments().constLast()}})
                             .toJson()) < 0) {
            std::fprintf(stderr, "bench: cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
    }
    return 0;
}
