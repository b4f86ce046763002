// Opening an internal chat whose 1,000 messages are loaded already: the real chat screen (InternalChatView.qml
// over its controller and the chat's view model) made and shown in the offscreen platform with the software
// scene graph, timed from the screen's creation to its first frame on screen. Reported besides the time: the
// process's resident memory once the screen shows, and what the screen added to it.
//
// MAROVELLE_BENCH_SMALL (any value) opens 100 messages instead of 1,000: the tests' smoke run only proves the
// program works.

#include "../fixedchatservice.h"
#include "internalchat/internalchatviewmodel.h"
#include "internalchat/internalchatcontroller.h"
#include "foundation/cancellation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(MarovellePlugin)

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// A group of four writing in runs, a system notice now and then, over several days.
InternalMessage message(int i)
{
    static const QStringList senders{u"u-me"_s, u"u-an"_s, u"u-binh"_s, u"u-chi"_s};
    InternalMessage m;
    m.id = u"m%1"_s.arg(i);
    m.chatId = u"c-1"_s;
    m.senderId = senders.at((i / 3) % senders.size());
    m.type = i % 97 == 0 ? u"system"_s : u"text"_s;
    m.content = u"Tin nhắn số %1 về ca làm chiều nay và mấy đơn giao ở Phố Huế"_s.arg(i);
    m.createdAt = QDateTime::fromSecsSinceEpoch(1714550400 + qint64(i) * 600, Qt::UTC);
    return m;
}

double residentMiB()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

void runEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void BM_InternalChatOpen(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto service = std::make_shared<FixedInternalChatService>();
    for (int i = 1; i <= count; ++i)
        service->page.messages.append(message(i));
    service->detail.id = u"c-1"_s;
    service->detail.type = u"group"_s;
    service->detail.name = u"Cả tiệm"_s;
    InternalChatSummary row;
    row.id = u"c-1"_s;
    row.type = u"group"_s;

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlComponent component(&engine);
    component.setData("import Marovelle\nInternalChatView {}", QUrl(u"qrc:/marovelle-bench/InternalChatOpen.qml"_s));
    QQuickWindow window;
    window.resize(900, 700);
    bool swapped = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&swapped] { swapped = true; });
    window.show();

    double before = 0;
    double after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every message loaded, as a chat that was read far back.
        auto model = std::make_shared<InternalChatViewModel>(row, service, u"u-me"_s);
        bool loaded = false;
        CancelScope scope;
        scope.launch([model, &loaded]() -> QCoro::Task<> {
            co_await model->load();
            loaded = true;
        });
        while (!loaded)
            runEvents();
        before = residentMiB();
        state.ResumeTiming();

        std::unique_ptr<QObject> object(component.create());
        auto* screen = qobject_cast<QQuickItem*>(object.get());
        if (!screen) {
            state.SkipWithError(component.errorString().toUtf8().constData());
            return;
        }
        auto* controller = qobject_cast<InternalChatController*>(screen->property("controller").value<QObject*>());
        controller->adoptModel(model->chatId(), model);
        screen->setParentItem(window.contentItem());
        screen->setSize(window.size());
        swapped = false;
        window.update();
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);

        state.PauseTiming();
        after = residentMiB();
        object.reset();
        model.reset();
        for (int pass = 0; pass < 3; ++pass)
            runEvents();
        state.ResumeTiming();
    }
    state.counters["messages"] = count;
    state.counters["rss_mib"] = after;
    state.counters["screen_mib"] = after - before;
    window.hide();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("TZ", "Asia/Ho_Chi_Minh");
    QGuiApplication app(argc, argv);
    const int count = qEnvironmentVariableIsSet("MAROVELLE_BENCH_SMALL") ? 100 : 1000;
    benchmark::RegisterBenchmark("BM_InternalChatOpen", BM_InternalChatOpen)
        ->Arg(count)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
