// The floor: what Qt Quick itself costs for the app's rows, in a program of its own that links Qt Quick and
// nothing of ours (a process that loaded the app's libraries would count them in its memory and start).
//
//   marovelle_bench_floor --rows FILE --widths INBOX,CHAT,ORDERS,CUSTOMERS,INTERNAL [--sizes …]
//
// A bare QGuiApplication and QQmlApplicationEngine, a window of the app's size with one plain ListView, a
// wrapped plain Text per row over string list models of the app's own rows (the texts the bench's service
// serves the app, written by the bench to FILE), each as wide as the app draws that row's text. Each step of
// the app has its counterpart here, delivered the same way (probe.h).

#include "probe.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringListModel>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using namespace marovelle::bench;

namespace {

const char floorQml[] = R"(
import QtQuick
Window {
    id: root
    width: 1100
    height: 720
    visible: true
    color: "white"
    property alias list: list
    // The width the app gives the text of a row of the list on screen.
    property real textWidth: width
    ListView {
        id: list
        objectName: "rows"
        anchors.fill: parent
        clip: true
        model: startRows
        delegate: Text {
            required property string display
            width: Math.min(list.width, root.textWidth)
            padding: 8
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: display
        }
    }
}
)";

QStringList texts(const QJsonObject& rows, const char* key)
{
    QStringList list;
    for (const QJsonValue& value : rows.value(QLatin1String(key)).toArray())
        list.append(value.toString());
    return list;
}

// What the app gives a row's text in each list: the width of the list, and of the text in it.
struct Widths {
    double inbox = 320;
    double chatText = 560;
    double orders = 400;
    double customers = 400;
    double internalText = 560;
};

Widths widthsFrom(const QStringList& arguments)
{
    Widths widths;
    const qsizetype at = arguments.indexOf(u"--widths"_s);
    if (at >= 0 && at + 1 < arguments.size()) {
        const QStringList values = arguments.at(at + 1).split(u',');
        widths.inbox = values.value(0).toDouble();
        widths.chatText = values.value(1).toDouble();
        widths.orders = values.value(2).toDouble();
        widths.customers = values.value(3).toDouble();
        widths.internalText = values.value(4).toDouble();
    }
    return widths;
}

// The list takes `rows` in place of what it showed and, from the top, is scrolled half a screen per frame to its
// end; the figures under `step`.
void scrollThrough(QQuickItem* list, QStringListModel& rows, FrameClock& frames, const QString& step)
{
    postStep(list, [list, &rows] {
        write(list, "model", QVariant::fromValue(static_cast<QObject*>(&rows)));
        call(list, "positionViewAtBeginning");
    });
    frames.nextFrame();
    scrollToEnd(list, frames, 4 * int(rows.rowCount()) + 100, step);
}

// Opens: the list takes one of two chats in turn and shows its end, as a chat opens at its newest; `rounds` rounds,
// the figures under `step`.
void opensOf(QQuickItem* list, QStringListModel (&chats)[2], FrameClock& frames, int rounds, const QString& step)
{
    std::vector<double> opens;
    qint64 made = 0;
    FrameClock::Phases phases;
    for (int round = 0; round < rounds; ++round) {
        for (QStringListModel& chat : chats) {
            const qint64 since = monotonicNs();
            const qint64 before = objectsMade();
            postStep(list, [list, &chat] {
                write(list, "model", QVariant::fromValue(static_cast<QObject*>(&chat)));
                call(list, "positionViewAtEnd");
            });
            opens.push_back(frames.nextFrame(since));
            frames.addLastPhases(since, phases);
            made += objectsMade() - before;
        }
    }
    report(step + u".p50"_s, percentile(opens, 0.50));
    report(step + u".p99"_s, percentile(opens, 0.99));
    report(step + u".objects_made"_s, double(made) / double(std::max<size_t>(opens.size(), 1)));
    reportPhases(step, phases);
}

} // namespace

int main(int argc, char** argv)
{
    const qint64 spawned = qEnvironmentVariable("MAROVELLE_BENCH_SPAWNED").toLongLong();
    countObjects();
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const Sizes sizes = Sizes::fromArguments(arguments);
    const Widths widths = widthsFrom(arguments);
    const qsizetype rowsAt = arguments.indexOf(u"--rows"_s);
    QFile rowsFile(rowsAt >= 0 ? arguments.value(rowsAt + 1) : QString());
    if (!rowsFile.open(QIODevice::ReadOnly))
        failStep(u"no rows to draw (--rows FILE)"_s);
    const QJsonObject rows = QJsonDocument::fromJson(rowsFile.readAll()).object();

    QStringListModel startRows(texts(rows, "inbox"));
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(u"startRows"_s, &startRows);
    const FirstWindow first(engine, spawned);
    engine.loadData(floorQml);
    FrameClock* const frames = first.frames();
    if (!frames)
        failStep(u"the floor's window was not made"_s);
    require([&] { return first.firstFrameMs() >= 0; }, u"the floor's first frame never came"_s);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    auto* list = window->property("list").value<QQuickItem*>();
    // The inbox's rows first, as wide as the app's list.
    write(window, "textWidth", widths.inbox);
    // Its first frame holds all it shows: it is the floor of both start figures.
    report(u"start.first_frame"_s, first.firstFrameMs());
    report(u"start.inbox_painted"_s, first.firstFrameMs());
    settle(*frames);
    reportStep(u"start"_s);

    // Opens: the two cached chats in turn.
    write(window, "textWidth", widths.chatText);
    QStringListModel chats[2] = {QStringListModel(texts(rows, "chatA")), QStringListModel(texts(rows, "chatB"))};
    opensOf(list, chats, *frames, sizes.openRounds, u"open"_s);
    settle(*frames);
    reportStep(u"opens"_s);

    // Scroll: half a screen per frame from the top of the long chat to its end.
    QStringListModel longRows(texts(rows, "long"));
    scrollThrough(list, longRows, *frames, u"scroll"_s);
    settle(*frames);
    reportStep(u"scroll"_s);

    // Burst: the same rows appended at the same rate while the list shows its end, frames drawn continuously.
    const QStringList burstTexts = texts(rows, "burst");
    postStep(list, [list] { call(list, "positionViewAtEnd"); });
    int appended = 0;
    QTimer burst;
    burst.setTimerType(Qt::PreciseTimer);
    burst.setInterval(1000 / std::max(sizes.burstPerSecond, 1));
    QObject::connect(&burst, &QTimer::timeout, &burst, [&] {
        const int row = longRows.rowCount();
        longRows.insertRows(row, 1);
        longRows.setData(longRows.index(row), burstTexts.value(appended % std::max<qsizetype>(burstTexts.size(), 1)));
        ++appended;
        call(list, "positionViewAtEnd");
        if (appended >= sizes.burstMessages)
            burst.stop();
    });
    frames->setContinuous(true);
    burst.start();
    require([&] { return !burst.isActive(); }, u"the floor's burst did not end"_s, 120000);
    frames->nextFrame();
    frames->setContinuous(false);
    const std::vector<double> gaps = frames->takeGaps();
    report(u"burst.p99"_s, percentile(gaps, 0.99));
    report(u"burst.longest"_s, percentile(gaps, 1.0));
    report(u"burst.resets"_s, 0);
    settle(*frames);
    reportStep(u"burst"_s);
    reportStep(u"pictures"_s); // no pictures: the floor stays where it was

    // The internal chats: two opened in turn, then the long one scrolled.
    write(window, "textWidth", widths.internalText);
    QStringListModel internal[2] = {QStringListModel(texts(rows, "internalA")), QStringListModel(texts(rows, "internalB"))};
    opensOf(list, internal, *frames, sizes.openRounds, u"internal_open"_s);
    QStringListModel internalLong(texts(rows, "internalLong"));
    scrollThrough(list, internalLong, *frames, u"internal_scroll"_s);
    settle(*frames);

    // The shop's records, each list as wide as the app's.
    write(window, "textWidth", widths.orders);
    QStringListModel orders(texts(rows, "orders"));
    scrollThrough(list, orders, *frames, u"orders"_s);
    settle(*frames);
    write(window, "textWidth", widths.customers);
    QStringListModel customers(texts(rows, "customers"));
    scrollThrough(list, customers, *frames, u"customers"_s);
    settle(*frames);
    sendLine("@done");
    return 0;
}
