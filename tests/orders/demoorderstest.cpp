// The try-out's orders through the real adapter: every reply decodes with nothing skipped, the list honours
// its query, and a status change stays for the run.

#include "api/apitestfixture.h"
#include "fakes/demo/demoorders.h"
#include "fakes/reportcapture.h"
#include "orders/apiorderlistservice.h"
#include "orders/orderlistfield.h"
#include "testsupport.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::DemoOrders;
using marovelle::fakes::ReportCapture;
using marovelle::testing::await;

namespace {

// Runs the list adapter over the demo orders alone, without the editing routes.
class DemoOrdersTest : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        DemoOrders::install(service);
        client->setWorkspace(u"ws-own"_s);
        adapter = std::make_unique<APIOrderListService>(*client);
    }

    // Collects the whole list by walking its pages of 25, optionally for one status. With 60
    // orders it would hold 25, 50 and then 60, and stop after page 3.
    QList<OrderDetail> everyOrder(std::optional<OrderStatus> status = {})
    {
        QList<OrderDetail> all;
        for (int page = 1;; ++page) {
            const OrderPage reply = await(adapter->orders(status, {}, {}, page, 25));
            all += reply.orders;
            // The empty-page test ends the loop even if the reported total is larger than what the
            // pages deliver; without it the loop would never end.
            if (reply.orders.isEmpty() || all.size() >= reply.total)
                return all;
        }
    }

    std::unique_ptr<APIOrderListService> adapter;
};

TEST_F(DemoOrdersTest, EveryReplyDecodesWithNothingSkipped)
{
    ReportCapture reports;
    const QList<OrderStatus> own = await(adapter->orderStatuses());
    // The six statuses are matched further down by six distinct status values among the orders, so
    // each one has to be in use.
    EXPECT_EQ(own.size(), 6);
    const QList<OrderDetail> orders = everyOrder();
    // Asserted because orders.first() is read later on.
    ASSERT_EQ(orders.size(), DemoOrders::ownOrderCount);

    QSet<QString> ids, statuses, types, shown;
    // The first three flags start false and turn true once one order qualifies. paymentCodes
    // starts true and turns false for good at the first order without a code.
    bool toppings = false, qr = false, delivering = false, paymentCodes = true;
    for (const OrderDetail& order : orders) {
        ids.insert(order.id);
        statuses.insert(order.status);
        // An order without a type adds an empty string, which would break the comparison with the
        // three expected types.
        types.insert(order.orderType.value_or(QString()));
        toppings = toppings || std::any_of(order.lineItems.begin(), order.lineItems.end(),
                                           [](const auto& line) { return !line.toppingSelections.isEmpty(); });
        qr = qr || order.paymentQr.has_value();
        delivering = delivering || (order.shipping && order.shipping->state == "delivering"_L1);
        paymentCodes = paymentCodes && order.paymentCode.has_value();
        EXPECT_TRUE(order.createdAt.has_value());
        // An option whose value gives no text adds an empty string to the set, so one lookup after
        // the loop covers the options of every order.
        for (const auto& option : order.options)
            shown.insert(OrderListField::value(u"option:"_s + option.key, order).value_or(QString()));
    }
    // As many distinct ids as orders means that no order came twice across the pages.
    EXPECT_EQ(ids.size(), DemoOrders::ownOrderCount);
    EXPECT_EQ(statuses.size(), 6);
    EXPECT_EQ(types, (QSet<QString>{u"dine_in"_s, u"pickup"_s, u"delivery"_s}));
    EXPECT_TRUE(toppings && qr && delivering && paymentCodes);
    EXPECT_FALSE(shown.contains(QString())) << "every recorded option shows a text";
    // The list and the detail route must describe the same order identically, member for member.
    EXPECT_EQ(await(adapter->order(orders.first().id)), orders.first());

    // The adapter is not rebuilt: it has to pick up the new workspace from the client it was
    // given.
    client->setWorkspace(u"ws-team"_s);
    const QList<OrderStatus> team = await(adapter->orderStatuses());
    EXPECT_NE(team, own);
    // Exactly one status may be marked initial; none or two would both fail.
    EXPECT_EQ(std::count_if(team.begin(), team.end(), [](const OrderStatus& s) { return s.initial; }), 1);
    // Stricter than looking at warnings alone: no report of any kind may have been captured.
    EXPECT_TRUE(reports.entries().isEmpty());
}

TEST_F(DemoOrdersTest, TheListHonoursItsQueryAndKeepsStatusChanges)
{
    const QList<OrderDetail> pending = everyOrder(OrderStatus::pending);
    ASSERT_FALSE(pending.isEmpty());
    for (const auto& order : pending)
        EXPECT_EQ(order.status, u"pending"_s);

    // Ascending by total. Equal neighbours pass, since is_sorted only objects when a later total
    // is smaller.
    const OrderPage byTotal = await(adapter->orders({}, {}, {}, OrderSort{u"total"_s, true}, 1, 60));
    EXPECT_TRUE(std::is_sorted(byTotal.orders.begin(), byTotal.orders.end(),
                               [](const auto& a, const auto& b) { return a.total < b.total; }));
    // The overload without a sort must answer newest first. The comparison reads createdAt
    // unchecked, so each order needs one.
    const OrderPage newest = await(adapter->orders({}, {}, {}, 1, 60));
    EXPECT_TRUE(std::is_sorted(newest.orders.begin(), newest.orders.end(),
                               [](const auto& a, const auto& b) { return *a.createdAt > *b.createdAt; }));

    // The spaces around the name must not keep the search from matching.
    const OrderPage found = await(adapter->orders({}, u" Minh Anh "_s, {}, 1, 25));
    ASSERT_FALSE(found.orders.isEmpty());
    for (const auto& order : found.orders)
        EXPECT_EQ(order.customerName, u"Trần Minh Anh"_s);
    // Typed without accents, as the service searches: the same orders.
    EXPECT_EQ(await(adapter->orders({}, u"tran minh anh"_s, {}, 1, 25)).orders, found.orders);

    // The limit moves with the clock, so no exact count is expected. A total above zero and below
    // the full count shows that the filter keeps some orders and drops others.
    const QDateTime weekAgo = QDateTime::currentDateTimeUtc().addDays(-7);
    const OrderPage lastWeek = await(adapter->orders({}, {}, weekAgo, 1, 60));
    EXPECT_GT(lastWeek.total, 0);
    EXPECT_LT(lastWeek.total, DemoOrders::ownOrderCount);

    // Moves one order from pending to confirmed. The pending list, read afresh, must then be one
    // shorter, and the detail must give the new status, so the change is held by the service and
    // not just echoed in the reply.
    const OrderDetail changed = await(adapter->setOrderStatus(pending.first().id, OrderStatus::confirmed));
    EXPECT_EQ(changed.status, u"confirmed"_s);
    EXPECT_EQ(everyOrder(OrderStatus::pending).size(), pending.size() - 1);
    EXPECT_EQ(await(adapter->order(pending.first().id)).status, u"confirmed"_s);
}

} // namespace
