// The floor: what Qt Quick itself costs for the same rows, in a process of its own. A bare QGuiApplication
// and QQmlApplicationEngine, a window of the app's size with a plain ListView, one Text per row, over
// string list models of the app's row counts; each step of the app has its counterpart here.

#include "probe.h"
#include "sides.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringListModel>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace marovelle::bench {

namespace {

const char floorQml[] = R"(
import QtQuick
Window {
    width: 1100
    height: 720
    visible: true
    color: "white"
    property alias list: list
    ListView {
        id: list
        objectName: "rows"
        anchors.fill: parent
        clip: true
        model: startRows
        delegate: Text {
            required property string display
            width: ListView.view.width
            padding: 8
            wrapMode: Text.Wrap
            text: display
        }
    }
}
)";

QStringList rowTexts(int count, const QString& prefix)
{
    QStringList texts;
    texts.reserve(count);
    for (int n = 0; n < count; ++n)
        texts.append(u"%1 %2: Shop ơi, bánh kem dâu size 20cm còn không ạ?"_s.arg(prefix).arg(n));
    return texts;
}

} // namespace

int runFloor(int argc, char** argv, qint64 spawned)
{
    countObjects();
    QGuiApplication app(argc, argv);
    const Sizes sizes = Sizes::fromArguments(QCoreApplication::arguments());

    QStringListModel startRows(rowTexts(sizes.conversations, u"Hội thoại"_s));
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(u"startRows"_s, &startRows);
    std::unique_ptr<FrameClock> frames;
    double firstFrame = -1;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &engine, [&](QObject* object) {
        auto* window = qobject_cast<QQuickWindow*>(object);
        if (!window || frames)
            return;
        frames = std::make_unique<FrameClock>(*window);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&firstFrame, spawned] {
            if (firstFrame < 0)
                firstFrame = double(monotonicNs() - spawned) / 1e6;
        });
    });
    engine.loadData(floorQml);
    if (!frames || !waitUntil([&] { return firstFrame >= 0; }))
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    auto* list = window->property("list").value<QQuickItem*>();
    // Its first frame holds all it shows: it is the floor of both start figures.
    report(u"start.first_frame"_s, firstFrame);
    report(u"start.inbox_painted"_s, firstFrame);
    settle(*frames);
    reportStep(u"start"_s);

    // Opens: the list takes one of two models in turn and shows its end, as a chat opens at its newest.
    QStringListModel chats[2] = {QStringListModel(rowTexts(sizes.cachedMessages, u"A"_s)),
                                 QStringListModel(rowTexts(sizes.cachedMessages, u"B"_s))};
    std::vector<double> opens;
    qint64 made = 0;
    FrameClock::Phases openPhases;
    for (int round = 0; round < sizes.openRounds; ++round) {
        for (QStringListModel& chat : chats) {
            const qint64 since = monotonicNs();
            const qint64 before = objectsMade();
            postStep(list, [list, &chat] {
                list->setProperty("model", QVariant::fromValue(static_cast<QObject*>(&chat)));
                QMetaObject::invokeMethod(list, "positionViewAtEnd");
            });
            opens.push_back(frames->nextFrame(since));
            frames->addLastPhases(since, openPhases);
            made += objectsMade() - before;
        }
    }
    report(u"open.p50"_s, percentile(opens, 0.50));
    report(u"open.p99"_s, percentile(opens, 0.99));
    report(u"open.objects_made"_s, double(made) / double(std::max<size_t>(opens.size(), 1)));
    reportPhases(u"open"_s, openPhases);
    settle(*frames);
    reportStep(u"opens"_s);

    // Scroll: half a screen per frame from the top of the long list to its end.
    QStringListModel longRows(rowTexts(sizes.longMessages, u"Tin"_s));
    postStep(list, [list, &longRows] {
        list->setProperty("model", QVariant::fromValue(static_cast<QObject*>(&longRows)));
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    });
    frames->nextFrame();
    std::vector<double> scroll;
    FrameClock::Phases phases;
    while (!list->property("atYEnd").toBool() && int(scroll.size()) < 4 * sizes.longMessages + 100) {
        const qint64 since = monotonicNs();
        postStep(list, [list] { list->setProperty("contentY", list->property("contentY").toReal() + list->height() / 2); });
        scroll.push_back(frames->nextFrame(since));
        frames->addLastPhases(since, phases);
    }
    report(u"scroll.frames"_s, double(scroll.size()));
    report(u"scroll.p50"_s, percentile(scroll, 0.50));
    report(u"scroll.p95"_s, percentile(scroll, 0.95));
    report(u"scroll.p99"_s, percentile(scroll, 0.99));
    report(u"scroll.max"_s, percentile(scroll, 1.0));
    reportPhases(u"scroll"_s, phases);
    settle(*frames);
    reportStep(u"scroll"_s);

    // Burst: rows appended at the same rate while the list shows its end, frames drawn continuously.
    postStep(list, [list] { QMetaObject::invokeMethod(list, "positionViewAtEnd"); });
    int appended = 0;
    QTimer burst;
    burst.setTimerType(Qt::PreciseTimer);
    burst.setInterval(1000 / std::max(sizes.burstPerSecond, 1));
    QObject::connect(&burst, &QTimer::timeout, &burst, [&] {
        const int row = longRows.rowCount();
        longRows.insertRows(row, 1);
        longRows.setData(longRows.index(row), u"Mới %1: Cảm ơn shop nhiều nha!"_s.arg(++appended));
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        if (appended >= sizes.burstMessages)
            burst.stop();
    });
    frames->setContinuous(true);
    burst.start();
    waitUntil([&] { return !burst.isActive(); }, 120000);
    frames->nextFrame();
    frames->setContinuous(false);
    const std::vector<double> gaps = frames->takeGaps();
    report(u"burst.p99"_s, percentile(gaps, 0.99));
    report(u"burst.longest"_s, percentile(gaps, 1.0));
    report(u"burst.resets"_s, 0);
    settle(*frames);
    reportStep(u"burst"_s);
    reportStep(u"pictures"_s); // no pictures: the floor stays where it was
    sendLine("@done");
    return 0;
}

} // namespace marovelle::bench
