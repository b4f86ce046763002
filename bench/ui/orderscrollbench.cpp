// Scrolling the real order list (OrderList.qml over the screen's controller and view model) through a
// loaded register, every row with two extra lines, half a screen per frame to the end, in the offscreen
// platform with the software scene graph. Each frame is timed from the scroll step to the swap; the
// figures to watch are the percentiles and the longest frame, not the iteration time.
//
// MAROVELLE_BENCH_SMALL (any value) scrolls 100 orders instead of 1,000: the tests' smoke run only proves
// the program works.

#include "orders/orderlistmodel.h"
#include "orders/orderlistservice.h"
#include "orders/ordersscreencontroller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimeZone>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

Q_IMPORT_QML_PLUGIN(MarovellePlugin)

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// The register in memory, answered at once: the figures are the list's, not the network's.
class MemoryOrderList final : public OrderListService {
public:
    explicit MemoryOrderList(int count)
    {
        static const QStringList statuses{u"pending"_s, u"confirmed"_s, u"completed"_s};
        const QDateTime start(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
        for (int n = 1; n <= count; ++n) {
            OrderDetail order;
            order.id = u"o-%1"_s.arg(n);
            order.orderNumber = u"DH%1"_s.arg(n, 4, 10, QLatin1Char('0'));
            order.status = statuses.at(n % statuses.size());
            order.total = 10000.0 * n;
            order.customerName = u"Khách %1"_s.arg(n);
            order.customerPhone = u"09%1"_s.arg(n, 8, 10, QLatin1Char('0'));
            order.orderType = n % 2 ? u"dine_in"_s : u"pickup"_s;
            order.createdAt = start.addSecs(-60LL * n);
            order.lineItems.append(OrderDetail::Line{});
            m_orders.append(order);
        }
    }

    QCoro::Task<OrderPage> orders(std::optional<OrderStatus>, std::optional<QString>, std::optional<QDateTime>,
                                  int page, int limit) override
    {
        const qsizetype first = qsizetype(std::max(page - 1, 0)) * limit;
        co_return OrderPage{m_orders.mid(first, limit), int(m_orders.size())};
    }

    QCoro::Task<OrderDetail> setOrderStatus(QString, OrderStatus) override
    {
        throw std::runtime_error("not in the benchmark");
        co_return OrderDetail{};
    }

    QCoro::Task<OrderDetail> order(QString) override
    {
        throw std::runtime_error("not in the benchmark");
        co_return OrderDetail{};
    }

private:
    QList<OrderDetail> m_orders;
};

QCoro::Task<QList<OrderOptionDef>> noOptions()
{
    co_return QList<OrderOptionDef>{};
}

void runEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

double percentile(std::vector<double> sorted, double fraction)
{
    const auto index = std::min(sorted.size() - 1, size_t(fraction * double(sorted.size() - 1) + 0.5));
    return sorted[index];
}

void BM_OrderListScroll(benchmark::State& state)
{
    const int count = int(state.range(0));
    auto service = std::make_shared<MemoryOrderList>(count);
    auto controller = std::make_unique<OrdersScreenController>();
    controller->attach(service, noOptions, nullptr, u"ws-bench"_s);
    while (!controller->workspaceLoaded())
        runEvents();
    controller->setListFields({u"builtin:phone"_s, u"builtin:type"_s});

    // Every page through the view model's own paging, before the window shows.
    OrdersViewModel& model = *controller->model();
    model.startReload();
    while (model.isLoading() || model.isLoadingMore() || model.orders()->rowCount() < count) {
        runEvents();
        const int rows = model.orders()->rowCount();
        if (!model.isLoading() && !model.isLoadingMore() && rows > 0 && rows < count)
            model.startLoadMoreIfNeeded(model.orders()->orders().constLast().id);
    }

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlComponent component(&engine);
    component.setData("import Marovelle\nOrderList {}", QUrl(u"qrc:/marovelle-bench/OrderScroll.qml"_s));
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({{u"controller"_s, QVariant::fromValue(controller.get())}}));
    auto* list = qobject_cast<QQuickItem*>(object.get());
    if (!list) {
        state.SkipWithError(component.errorString().toUtf8().constData());
        return;
    }
    QQuickWindow window;
    window.resize(390, 844); // a phone in portrait: the one-pane layout
    list->setParentItem(window.contentItem());
    list->setSize(window.size());
    auto* view = list->property("list").value<QQuickItem*>();

    bool swapped = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&swapped] { swapped = true; });
    const auto nextFrame = [&] {
        swapped = false;
        window.update();
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    };
    window.show();
    nextFrame();

    std::vector<double> frames; // milliseconds
    QElapsedTimer timer;
    for (auto _ : state) {
        state.PauseTiming();
        view->setProperty("contentY", view->property("originY"));
        nextFrame();
        state.ResumeTiming();
        // Until the last row is on screen, and at most the content's length at the start in half screens:
        // rows of other heights than the estimate move the list's origin as it goes, so neither the end of
        // the content nor the row at the bottom is a mark the loop can count on alone.
        const int steps = int(std::ceil((view->property("contentHeight").toReal() - view->height())
                                        / (view->height() / 2)));
        for (int step = 0; step < steps; ++step) {
            const qreal y = view->property("contentY").toReal();
            int bottom = -1;
            QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, bottom), Q_ARG(qreal, view->width() / 2),
                                      Q_ARG(qreal, y + view->height() - 1));
            if (bottom == count - 1 || (bottom < 0 && step > 0)) // on screen, or past it
                break;
            timer.start();
            view->setProperty("contentY", y + view->height() / 2);
            nextFrame();
            frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    if (frames.empty()) {
        state.SkipWithError("the list did not scroll");
        return;
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = double(frames.size());
    state.counters["p50_ms"] = percentile(frames, 0.50);
    state.counters["p95_ms"] = percentile(frames, 0.95);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["max_ms"] = frames.back();

    window.hide();
    object.reset();
    controller.reset();
    for (int pass = 0; pass < 5; ++pass)
        runEvents();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("TZ", "Asia/Ho_Chi_Minh");
    QGuiApplication app(argc, argv);
    const int count = qEnvironmentVariableIsSet("MAROVELLE_BENCH_SMALL") ? 100 : 1000;
    benchmark::RegisterBenchmark("BM_OrderListScroll", BM_OrderListScroll)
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
