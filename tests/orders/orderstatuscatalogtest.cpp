// The status catalog: which status a new order starts in, when a load asks the service, what a switch of
// workspace shows meanwhile, and that a late reply for the workspace left behind never lands.

#include "api/apierror.h"
#include "foundation/cancellation.h"
#include "orders/orderstatuscatalog.h"
#include "testsupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;

namespace {

// Status lists that wait until the test answers them.
class HeldStatuses final : public OrderListService {
public:
    // One open request: the test fills in the outcome, then calls the completion to let the
    // waiting coroutine go on.
    struct Held {
        std::optional<QList<OrderStatus>> reply;
        bool failed = false;
        Suspension::Completion done;
    };
    // Requests stay here in the order they were made, even after their answer, so an index names
    // the same request for the whole test.
    QList<std::shared_ptr<Held>> asks;

    void answer(int ask, QList<OrderStatus> list) { finish(ask, std::move(list)); }
    void fail(int ask) { finish(ask, std::nullopt); }

    QCoro::Task<QList<OrderStatus>> orderStatuses() override
    {
        // Shared by the list and the coroutine, so the record outlives whichever of them ends
        // first.
        const auto held = std::make_shared<Held>();
        asks.append(held);
        // The first callback hands the completion to the test; the second does nothing.
        Suspension wait([held](Suspension::Completion done) { held->done = std::move(done); }, [] {});
        co_await wait;
        // Read after the wait, because the outcome is not known when the request starts.
        if (held->failed)
            throw APIError(500, u"Lỗi máy chủ (500)"_s);
        // Returns a copy, leaving the recorded reply intact.
        co_return QList<OrderStatus>(*held->reply);
    }
    QCoro::Task<OrderPage> orders(std::optional<OrderStatus>, std::optional<QString>, std::optional<QDateTime>, int,
                                  int) override
    {
        co_return OrderPage{};
    }
    QCoro::Task<OrderDetail> setOrderStatus(QString, OrderStatus) override { co_return OrderDetail{}; }
    QCoro::Task<OrderDetail> order(QString) override { co_return OrderDetail{}; }

private:
    // A missing list stands for a failure, which lets answering and failing share one path.
    void finish(int ask, std::optional<QList<OrderStatus>> list)
    {
        asks.at(ask)->failed = !list;
        asks.at(ask)->reply = std::move(list);
        // Must come last: the completion may resume the coroutine at once, and that reads the flag
        // and the reply.
        asks.at(ask)->done();
    }
};

// The title is the key in capitals, so a title can be told from a key that was shown for lack of
// one.
OrderStatus status(const QString& key, bool system = false, bool initial = false)
{
    return OrderStatus{key, key.toUpper(), std::nullopt, system, initial};
}

// Both lists have an initial status whose key is not a built-in one, so a leftover built-in list
// cannot pass for a loaded one.
const QList<OrderStatus> listA{status(u"a-new"_s, false, true), status(u"a-done"_s, true)};
const QList<OrderStatus> listB{status(u"b-new"_s, false, true)};

TEST(OrderStatusCatalog, InitialKeyAndEditability)
{
    const struct {
        const char* name;
        QList<OrderStatus> list;
        // The first status marked initial wins, then the first that is not a system status, then
        // "pending". In the third row "paid" is skipped as a system status, giving "prep".
        QString initialKey;
    } cases[] = {
        {"built-ins", OrderStatus::defaults(), u"pending"_s},
        {"the first initial", {status(u"x"_s), status(u"y"_s, false, true)}, u"y"_s},
        {"no initial, a system status first", {status(u"paid"_s, true), status(u"prep"_s)}, u"prep"_s},
        {"only system statuses", {status(u"paid"_s, true), status(u"void"_s, true)}, u"pending"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldStatuses service;
        OrderStatusCatalog catalog;
        auto load = catalog.load(service, u"ws"_s, false);
        // The load has already started and sent its request. The answer must come before the
        // await, which would otherwise wait for a reply nobody sends.
        service.answer(0, c.list);
        await(std::move(load));
        EXPECT_EQ(catalog.initialKey(), c.initialKey);
    }

    // This catalog has loaded nothing yet, so it answers from the built-in statuses.
    OrderStatusCatalog catalog;
    OrderDetail order;
    order.status = u"pending"_s;
    EXPECT_TRUE(catalog.isEditable(order));
    order.status = u"confirmed"_s;
    EXPECT_FALSE(catalog.isEditable(order));
    EXPECT_EQ(catalog.title(u"confirmed"_s), u"Đã xác nhận"_s);
    // A key the list does not know is shown as itself.
    EXPECT_EQ(catalog.title(u"own"_s), u"own"_s);

    HeldStatuses service;
    auto load = catalog.load(service, u"ws"_s, false);
    service.answer(0, listA);
    await(std::move(load));
    order.status = u"a-new"_s;
    // Editability follows the initial status of the loaded list: "a-new" takes over and "pending"
    // loses it.
    EXPECT_TRUE(catalog.isEditable(order));
    order.status = u"pending"_s;
    EXPECT_FALSE(catalog.isEditable(order));
}

TEST(OrderStatusCatalog, LoadsOncePerWorkspaceAndSwitchesThroughTheBuiltIns)
{
    HeldStatuses service;
    OrderStatusCatalog catalog;
    QSignalSpy changes(&catalog, &OrderStatusCatalog::listChanged);

    auto a = catalog.load(service, u"A"_s, false);
    EXPECT_EQ(changes.size(), 0) << "built-ins already shown";
    service.answer(0, listA);
    await(std::move(a));
    EXPECT_EQ(catalog.list(), listA);
    EXPECT_EQ(catalog.loadedFor(), u"A"_s);

    // Finishes with no reply given, since no request was sent.
    await(catalog.load(service, u"A"_s, false));
    EXPECT_EQ(service.asks.size(), 1) << "unforced, loaded already";
    auto forced = catalog.load(service, u"A"_s, true);
    EXPECT_EQ(service.asks.size(), 2);
    EXPECT_EQ(catalog.list(), listA) << "a forced load keeps the list meanwhile";
    service.answer(1, listA);
    await(std::move(forced));

    auto b = catalog.load(service, u"B"_s, false);
    EXPECT_EQ(catalog.list(), OrderStatus::defaults()) << "B shows the built-ins at once";
    // Index 2 is B's request, after A's first load and the forced one. The await below does not
    // throw, so the catalog deals with the failure itself.
    service.fail(2);
    await(std::move(b));
    EXPECT_EQ(catalog.list(), OrderStatus::defaults());
    // A failed load leaves the name of the last workspace that did load, although its statuses are
    // no longer shown.
    EXPECT_EQ(catalog.loadedFor(), u"A"_s);

    // Back to A while the built-ins are shown: its statuses must be asked for again.
    auto backToA = catalog.load(service, u"A"_s, false);
    // The name alone would suggest that A is loaded and skip the request, leaving the built-ins on
    // show.
    ASSERT_EQ(service.asks.size(), 4);
    service.answer(3, {});
    await(std::move(backToA));
    EXPECT_EQ(catalog.list(), OrderStatus::defaults()) << "an empty reply changes nothing";

    auto none = catalog.load(service, std::nullopt, false);
    service.answer(4, listB);
    await(std::move(none));
    EXPECT_EQ(catalog.loadedFor(), std::nullopt);
    auto again = catalog.load(service, std::nullopt, false);
    // With no workspace id there is nothing to match an earlier load against, so even an unforced
    // load sends the sixth request.
    EXPECT_EQ(service.asks.size(), 6) << "without a workspace every load asks";
    service.answer(5, listB);
    await(std::move(again));
}

TEST(OrderStatusCatalog, ALateReplyForTheWorkspaceLeftBehindIsDropped)
{
    HeldStatuses service;
    OrderStatusCatalog catalog;
    // Both requests are open at once: index 0 belongs to A and index 1 to B.
    auto a = catalog.load(service, u"A"_s, false);
    auto b = catalog.load(service, u"B"_s, false);
    service.answer(1, listB);
    await(std::move(b));
    // A's answer arrives after B's has landed. Its task still ends normally, but the list, the
    // workspace and the initial key must stay B's.
    service.answer(0, listA);
    await(std::move(a));
    EXPECT_EQ(catalog.list(), listB);
    EXPECT_EQ(catalog.loadedFor(), u"B"_s);
    EXPECT_EQ(catalog.initialKey(), u"b-new"_s);
}

} // namespace
