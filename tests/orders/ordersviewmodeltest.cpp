// The order list view model over an in-memory service whose replies the test releases in a chosen order,
// with QAbstractItemModelTester watching every row change.

#include "api/apierror.h"
#include "fakes/reportcapture.h"
#include "heldorderservice.h"
#include "orders/ordersviewmodel.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::ReportCapture;
using marovelle::testing::await;
using marovelle::testing::HeldOrderService;

namespace {

// Drives the order list view model through a service that records each call and holds its reply
// until the test releases it by index. A test starts a reload or an append, releases the reply,
// awaits the task, then reads the rows, the total and the loading flags. Filter setters start
// their reload themselves and hand back no task, so those tests look at the state right after the
// release. Releasing out of order shows which replies count, and the last test destroys the model
// while replies are still open.
OrderDetail orderWith(const QString& id, const QString& status = u"pending"_s)
{
    OrderDetail order;
    order.id = id;
    order.status = status;
    return order;
}

// Orders "<prefix><first>" .. "<prefix><first + count - 1>".
QList<OrderDetail> orders(int first, int count, const QString& prefix = u"o"_s)
{
    QList<OrderDetail> out;
    for (int i = first; i < first + count; ++i)
        out.append(orderWith(prefix + QString::number(i)));
    return out;
}

// Keeps the row order, so comparing ids checks the order as well as the contents.
QStringList ids(const OrderListModel& model)
{
    QStringList out;
    for (const auto& order : model.orders())
        out.append(order.id);
    return out;
}

// The declaration order matters: the model refers to the service and the clock, and the tester
// watches the model's list, so each is created after what it uses and destroyed before it.
class OrdersViewModelTest : public ::testing::Test {
protected:
    HeldOrderService service;
    // This is 10:30 on 10 May in Ho Chi Minh City, so a range of today starts at 17:00Z on 9 May.
    ManualClock clock{QDateTime::fromString(u"2024-05-10T03:30:00Z"_s, Qt::ISODate)};
    OrdersViewModel model{service, clock, QTimeZone("Asia/Ho_Chi_Minh")};
    // In fatal mode a row signal that does not match the real rows aborts the run at the faulty
    // change, not at a later check.
    QAbstractItemModelTester tester{model.orders(), QAbstractItemModelTester::FailureReportingMode::Fatal};

    // Starts a reload, answers it and waits for it.
    void loadFirstPage(QList<OrderDetail> page, int total)
    {
        auto task = model.reload();
        // The reload has sent its request by the time the task is returned, so the newest call is
        // the one to answer.
        service.release(int(service.calls.size()) - 1, OrderPage{std::move(page), total});
        await(std::move(task));
    }
    // Use it only when an append can start. If loadMore sent nothing, the last index would name an
    // earlier call.
    void appendPage(QList<OrderDetail> page, int total)
    {
        auto task = model.loadMore();
        service.release(int(service.calls.size()) - 1, OrderPage{std::move(page), total});
        await(std::move(task));
    }
};

TEST_F(OrdersViewModelTest, PagesThroughSixtyOrders)
{
    await(model.loadMore());
    EXPECT_TRUE(service.calls.isEmpty()) << "nothing to append before the first page";

    // The spies are set before the first page, so its insertion counts too.
    QSignalSpy inserted(model.orders(), &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(model.orders(), &QAbstractItemModel::modelReset);
    auto first = model.reload();
    EXPECT_TRUE(model.isLoading());
    service.release(0, OrderPage{orders(0, 25), 60});
    await(std::move(first));
    EXPECT_FALSE(model.isLoading());
    EXPECT_TRUE(model.hasMore());
    EXPECT_EQ(model.total(), 60);

    // Rows 17 to 24 of 25 ask for the next page; row 16 does not.
    await(model.loadMoreIfNeeded(u"o16"_s, 8));
    EXPECT_EQ(service.calls.size(), 1);
    // With 25 rows and a margin of 8 the threshold is 25 - 8 = 17, so "o17" is the first row that
    // asks.
    auto more = model.loadMoreIfNeeded(u"o17"_s, 8);
    EXPECT_TRUE(model.isLoadingMore());
    await(model.loadMore()); // a second append while one runs does nothing
    ASSERT_EQ(service.calls.size(), 2);
    // Pages count from 1, so the first append asks for page 2.
    EXPECT_EQ(service.calls[1].page, 2);
    service.release(1, OrderPage{orders(25, 25), 60});
    await(std::move(more));
    EXPECT_TRUE(model.hasMore());

    appendPage(orders(50, 10), 60);
    EXPECT_EQ(service.calls.last().page, 3);
    EXPECT_EQ(model.orders()->count(), 60);
    EXPECT_FALSE(model.hasMore());
    EXPECT_FALSE(model.isLoadingMore());
    // One insertion for each of the three pages. Even the first page arrives without a reset,
    // which would lose a view's scroll position and selection.
    EXPECT_EQ(inserted.size(), 3);
    EXPECT_EQ(resets.size(), 0);

    // An id that is not in the list sends nothing.
    await(model.loadMoreIfNeeded(u"gone"_s, 8));
    EXPECT_EQ(service.calls.size(), 3);
}

TEST_F(OrdersViewModelTest, RepeatsAreDroppedAndASmallTotalEndsPaging)
{
    loadFirstPage(orders(0, 3), 2);
    EXPECT_FALSE(model.hasMore()) << "a total below the page's own size";

    loadFirstPage(orders(0, 25), 30);
    appendPage(orders(20, 5), 30);
    // The model keeps 25 rows, below the total of 30, so more can still be asked for although the
    // page added nothing.
    EXPECT_EQ(model.orders()->count(), 25) << "all repeats";
    EXPECT_TRUE(model.hasMore());
    appendPage(orders(20, 10), 30);
    EXPECT_EQ(service.calls.last().page, 3) << "the page advanced over the page of repeats";
    // Page 3 holds o20 to o29; the first five are already shown, so only o25 to o29 are added.
    EXPECT_EQ(ids(*model.orders()).mid(25), (QStringList{u"o25"_s, u"o26"_s, u"o27"_s, u"o28"_s, u"o29"_s}));
}

TEST_F(OrdersViewModelTest, FilterChangesReloadAndOnlyTheNewestReplyCounts)
{
    // These are the values a new model already has.
    model.setRange(OrderRange::All);
    model.setStatus(std::nullopt);
    model.setSort(OrderSort{});
    model.setSearch(u"Lan"_s);
    EXPECT_TRUE(service.calls.isEmpty()) << "equal filters and a search send nothing";

    model.setStatus(OrderStatus::paid);
    model.setRange(OrderRange::Today);
    // Each of the two setters sends its own request without waiting, so two are open and the
    // second carries both filters.
    ASSERT_EQ(service.calls.size(), 2);
    EXPECT_EQ(service.calls[1].status, OrderStatus::paid);
    // The search set earlier goes out with the next request, though setting it sent none.
    EXPECT_EQ(service.calls[1].search, u"Lan"_s);
    EXPECT_EQ(service.calls[1].from, QDateTime::fromString(u"2024-05-09T17:00:00Z"_s, Qt::ISODate));
    EXPECT_TRUE(model.isLoading());

    // The newest request is answered first; loading ends here although the older one is still
    // open.
    service.release(1, OrderPage{orders(0, 2, u"new"_s), 2});
    EXPECT_FALSE(model.isLoading());
    // The older reply has five rows and a total of 5, so letting it through would show in both
    // checks below.
    service.release(0, OrderPage{orders(0, 5, u"old"_s), 5});
    EXPECT_EQ(ids(*model.orders()), (QStringList{u"new0"_s, u"new1"_s}));
    EXPECT_EQ(model.total(), 2);

    model.setSort(OrderSort{u"total"_s, true});
    ASSERT_EQ(service.calls.size(), 3);
    EXPECT_FALSE(model.isLoading()) << "a reload over shown rows is a refresh";
    service.fail(2, std::make_exception_ptr(APIError(500, u"Lỗi máy chủ (500)"_s)));
    EXPECT_EQ(model.errorMessage(), u"Lỗi máy chủ (500)"_s);
    EXPECT_EQ(model.orders()->count(), 2) << "a failed reload keeps the rows";
}

TEST_F(OrdersViewModelTest, AReloadMergesRowByRowAndReportsItsFailure)
{
    loadFirstPage(orders(0, 4), 4);
    QSignalSpy resets(model.orders(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(model.orders(), &QAbstractItemModel::rowsRemoved);
    QList<OrderDetail> next{orderWith(u"o9"_s), orderWith(u"o2"_s), orderWith(u"o0"_s, u"paid"_s)};
    loadFirstPage(next, 3);
    EXPECT_EQ(model.orders()->orders(), next);
    EXPECT_EQ(resets.size(), 0);
    // The rows o1 and o3 are gone from the new page and leave in two separate removals.
    EXPECT_EQ(removed.size(), 2);

    ReportCapture reports;
    auto failing = model.reload();
    service.fail(int(service.calls.size()) - 1, std::make_exception_ptr(APIError(503, u"Bảo trì"_s)));
    // The await does not throw: the model turns the failure into an error message and a report.
    await(std::move(failing));
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries()[0].extras.value(u"where"_s), u"OrdersViewModel.reload"_s);
    // The next successful reload clears the message.
    loadFirstPage(next, 3);
    EXPECT_EQ(model.errorMessage(), std::nullopt);
}

TEST_F(OrdersViewModelTest, ChangingAStatusReplacesOrRemovesOneRow)
{
    const struct {
        const char* name;
        std::optional<OrderStatus> filter;
        int total;
        QString order;
        OrderStatus to;
        QStringList rows;
        int totalAfter;
        // Tells a row replaced in place, with one dataChanged, from a row removed or an order that
        // is not listed.
        bool replaced;
    } cases[] = {
        {"no filter replaces in place", {}, 3, u"o1"_s, OrderStatus::paid, {u"o0"_s, u"o1"_s, u"o2"_s}, 3, true},
        {"filter pending, still pending", OrderStatus::pending, 3, u"o1"_s, OrderStatus::pending,
         {u"o0"_s, u"o1"_s, u"o2"_s}, 3, true},
        {"filter pending, changed to paid", OrderStatus::pending, 3, u"o1"_s, OrderStatus::paid,
         {u"o0"_s, u"o2"_s}, 2, false},
        {"total 0 stays 0", OrderStatus::pending, 0, u"o1"_s, OrderStatus::paid, {u"o0"_s, u"o2"_s}, 0, false},
        {"an order no longer listed", OrderStatus::pending, 3, u"x"_s, OrderStatus::paid,
         {u"o0"_s, u"o1"_s, u"o2"_s}, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The model is kept between rows, and setting an unchanged status sends nothing. The count
        // before the call shows whether the setter has already sent a reload to answer or one must
        // be started.
        const qsizetype asked = service.calls.size();
        model.setStatus(c.filter);
        if (service.calls.size() > asked)
            service.release(int(asked), OrderPage{orders(0, 3), c.total});
        else
            loadFirstPage(orders(0, 3), c.total);
        const qsizetype loaded = service.calls.size();
        // Created after loading, so it counts only what the status change causes.
        QSignalSpy changed(model.orders(), &QAbstractItemModel::dataChanged);
        OrderDetail updated = orderWith(c.order, c.to.key);
        // Gives the order a difference besides its status, so a replacement shows even when
        // pending stays pending.
        updated.orderNumber = u"#"_s + c.order;
        model.changed(updated);
        EXPECT_EQ(ids(*model.orders()), c.rows);
        // A removal lowers the total by one, from 3 to 2, but not below 0. An order that was not
        // listed leaves it alone.
        EXPECT_EQ(model.total(), c.totalAfter);
        EXPECT_EQ(service.calls.size(), loaded) << "no reload";
        EXPECT_EQ(changed.size(), c.replaced ? 1 : 0);
        if (c.replaced)
            EXPECT_EQ(model.listed(c.order), updated);
    }
}

TEST_F(OrdersViewModelTest, NoAppendWhileAFirstPageLoadsAndAnOlderAppendIsDropped)
{
    loadFirstPage(orders(0, 25), 60);

    auto append = model.loadMore();
    auto reload = model.reload(); // over shown rows: isLoading stays false, yet a first page is on its way
    EXPECT_FALSE(model.isLoading());
    // Call 1 is the append and call 2 the reload. The append is answered while the reload is still
    // open, yet belongs to the list being replaced.
    service.release(1, OrderPage{orders(100, 25), 60});
    await(std::move(append));
    EXPECT_EQ(ids(*model.orders()).size(), 25) << "the append begun before the reload is dropped";
    // Dropping the reply must still clear the flag, or no later append could start.
    EXPECT_FALSE(model.isLoadingMore());

    await(model.loadMore());
    EXPECT_EQ(service.calls.size(), 3) << "no append while the reload runs";
    service.release(2, OrderPage{orders(200, 25), 60});
    await(std::move(reload));
    EXPECT_EQ(ids(*model.orders()).first(), u"o200"_s);

    appendPage(orders(225, 25), 60);
    EXPECT_EQ(service.calls.last().page, 2) << "counted from the reload's first page";
}

TEST_F(OrdersViewModelTest, AfterRemovalsTheLastPageIsAskedAgain)
{
    model.setStatus(OrderStatus::pending);
    service.release(0, OrderPage{orders(0, 25), 60});
    // Each removal takes one row, leaving 23 of the 25 loaded.
    model.changed(orderWith(u"o3"_s, OrderStatus::paid.key));
    model.changed(orderWith(u"o4"_s, OrderStatus::paid.key));

    // The service's page 1 now ends at o26 and page 2 starts at o27: asking for page 2 would skip o25, o26.
    appendPage(orders(0, 3) + orders(5, 22), 58);
    EXPECT_EQ(service.calls.last().page, 1);
    // The repeats in the page are skipped and o25 and o26 are added, giving 23 + 2 = 25 rows;
    // position 21 starts the last four.
    EXPECT_EQ(ids(*model.orders()).mid(21), (QStringList{u"o23"_s, u"o24"_s, u"o25"_s, u"o26"_s}));
    appendPage(orders(27, 25), 58);
    // The gap is filled, so paging goes on with page 2, whose 25 rows start at o27 and bring the
    // count to 50.
    EXPECT_EQ(service.calls.last().page, 2);
    EXPECT_EQ(model.orders()->count(), 50);
}

} // namespace

namespace {

TEST(OrdersViewModelLifetime, GoingAwayWithRequestsInFlightTouchesNothing)
{
    HeldOrderService service;
    // Held by pointer so that the test can destroy the model while the service lives on.
    auto model = std::make_unique<OrdersViewModel>(service);
    model->startReload();
    service.release(0, OrderPage{orders(0, 25), 60});
    model->startLoadMoreIfNeeded(u"o24"_s); // an append in the model's scope
    model->setStatus(OrderStatus::paid);    // and a reload
    // Call 0 is the answered reload, call 1 the append and call 2 the reload for the new status.
    // Fatal, because the releases below use these indexes.
    ASSERT_EQ(service.calls.size(), 3);
    model.reset();
    QCoreApplication::processEvents(); // the cancelled work ends from the event loop
    // Both replies arrive after the model is gone. There is nothing left to compare: the test
    // passes if resuming the cancelled work does not touch freed memory.
    service.release(1, OrderPage{orders(25, 25), 60});
    service.release(2, OrderPage{orders(0, 25), 60});
}

} // namespace
