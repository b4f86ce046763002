// The order list endpoints at the fake service: the exact query of GET /orders, its time limit, replies that
// never fail on content, the status change body and the strict status list.

#include "api/apiclient.h"
#include "api/apitestfixture.h"
#include "fakes/reportcapture.h"
#include "orders/apiorderlistservice.h"
#include "orders/orderrange.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::fakes::ReportCapture;
using marovelle::testing::await;

namespace {

using QueryPairs = QList<QPair<QString, QString>>;

// Watches a request from two sides: service records what arrived (path, query, body, headers),
// while sent keeps the HttpRequest the client passed to its observer, whose timeoutSeconds the
// recorded request is not asked for. The tests set a canned reply, await a call on the adapter and
// then compare both records. Neither list empties itself, so tests read the last entry or clear
// service first.
class OrderEndpoints : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        // client is dereferenced on the next line and comes from the base fixture, so the base
        // set-up has to run first.
        ApiTest::SetUp();
        client->setWorkspace(u"ws-own"_s);
        client->setRequestObserver([this](const HttpRequest& request) { sent.append(request); });
        // An empty page as the standing reply lets the query test look at requests alone; a test
        // that cares about content registers the same route again.
        service.on("GET", u"/api/orders"_s, FakeReply::json(R"({"orders":[],"total":0})"));
        adapter = std::make_unique<APIOrderListService>(*client);
    }

    std::unique_ptr<APIOrderListService> adapter;
    // Hands out the interface, so the tests call what the order list's users call, including both
    // overloads of orders, with and without a sort.
    OrderListService& orders() { return *adapter; }
    QList<HttpRequest> sent;
};

TEST_F(OrderEndpoints, ListQueryCarriesOnlyWhatIsSet)
{
    const QDateTime now = QDateTime::fromString(u"2024-05-10T03:30:00Z"_s, Qt::ISODate);
    // 03:30 UTC on 10 May is 10:30 local time at UTC+7. That local day began at 00:00 on 10 May,
    // which is 17:00 UTC on 9 May, the value the last case expects in from.
    const auto today = orderRange::start(OrderRange::Today, now); // the tests run in Asia/Ho_Chi_Minh
    const struct {
        const char* name;
        std::optional<OrderStatus> status;
        std::optional<QString> search;
        std::optional<QDateTime> from;
        std::optional<OrderSort> sort; // none: the unsorted requirement
        // A list, not a map, so the comparison also fixes the order of the pairs: page, limit,
        // status, sort, dir, search. The values are the decoded ones, hence the bare plus and
        // colon.
        QueryPairs query;
    } cases[] = {
        {"page and limit alone", {}, {}, {}, std::nullopt, {{u"page"_s, u"1"_s}, {u"limit"_s, u"25"_s}}},
        {"default sort sends none", {}, {}, {}, OrderSort{}, {{u"page"_s, u"1"_s}, {u"limit"_s, u"25"_s}}},
        {"status right after limit", OrderStatus::paid, u"bánh"_s, {}, OrderSort{u"total"_s, true},
         {{u"page"_s, u"1"_s}, {u"limit"_s, u"25"_s}, {u"status"_s, u"paid"_s}, {u"sort"_s, u"total"_s},
          {u"dir"_s, u"asc"_s}, {u"search"_s, u"bánh"_s}}},
        {"created_at ascending sends sort and dir", {}, {}, {}, OrderSort{u"created_at"_s, true},
         {{u"page"_s, u"1"_s}, {u"limit"_s, u"25"_s}, {u"sort"_s, u"created_at"_s}, {u"dir"_s, u"asc"_s}}},
        {"option sort keeps its colon", {}, {}, {}, OrderSort{u"option:time"_s, false},
         {{u"page"_s, u"1"_s}, {u"limit"_s, u"25"_s}, {u"sort"_s, u"option:time"_s}, {u"dir"_s, u"desc"_s}}},
        {"blank search sends none", {}, u" \t\u3000 "_s, {}, std::nullopt, {{u"page"_s, u"1"_s}, {u"limit"_s, u"25"_s}}},
        {"search trimmed of blanks, not of line breaks", {}, u"\u00a0 Lan\n "_s, {}, std::nullopt,
         {{u"page"_s, u"1"_s}, {u"limit"_s, u"25"_s}, {u"search"_s, u"Lan\n"_s}}},
        {"a plus survives", {}, u"+84901"_s, {}, std::nullopt,
         {{u"page"_s, u"1"_s}, {u"limit"_s, u"25"_s}, {u"search"_s, u"+84901"_s}}},
        {"today is local midnight as a UTC instant", {}, {}, today, std::nullopt,
         {{u"page"_s, u"1"_s}, {u"limit"_s, u"25"_s}, {u"from"_s, u"2024-05-09T17:00:00Z"_s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the count of one below would fail from the second case on.
        service.clearRequests();
        // An absent sort takes the overload without a sort argument. OrderSort{} takes the sorted
        // one, yet must give the same two pairs, since the default sort is left out of the query.
        if (c.sort)
            await(orders().orders(c.status, c.search, c.from, *c.sort, 1, 25));
        else
            await(orders().orders(c.status, c.search, c.from, 1, 25));
        ASSERT_EQ(service.requests().size(), 1);
        EXPECT_EQ(service.requests()[0].path, "/api/orders");
        EXPECT_EQ(service.requests()[0].query, c.query);
        EXPECT_EQ(sent.last().timeoutSeconds, 30);
        EXPECT_EQ(sent.last().header("X-Workspace-Id"), "ws-own");
    }
}

// One unreadable order must not cost the user the whole page. A numeric total is kept even when no
// order could be read (7 with no list, 3 with an object in its place); a missing or text total
// becomes the number of orders read, so "60" beside two orders gives 2.
TEST_F(OrderEndpoints, ListRepliesNeverFailOnContent)
{
    const struct {
        const char* name;
        QByteArray body;
        QStringList ids;
        int total;
        int warnings;
    } cases[] = {
        {"one bad order, no total", R"({"orders":[{"id":"o1"},{"id":2}]})", {u"o1"_s}, 1, 1},
        {"total as text", R"({"orders":[{"id":"o1"},{"id":"o2"}],"total":"60"})", {u"o1"_s, u"o2"_s}, 2, 0},
        {"no orders", R"({"total":7})", {}, 7, 0},
        {"nothing at all", R"({})", {}, 0, 0},
        {"orders not a list", R"({"orders":{"id":"o1"},"total":3})", {}, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so the warning count starts at zero. Only the skipped
        // element warns; a mistyped total or orders value gives none.
        ReportCapture reports;
        service.on("GET", u"/api/orders"_s, FakeReply::json(c.body));
        const OrderPage page = await(orders().orders({}, {}, {}, 1, 25));
        QStringList ids;
        for (const auto& o : page.orders)
            ids.append(o.id);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(page.total, c.total);
        EXPECT_EQ(reports.warnings().size(), c.warnings);
    }
}

TEST_F(OrderEndpoints, StatusChangeSendsTheKeyAloneAndIdsStayOneSegment)
{
    service.on("PATCH", u"/api/orders/*/status"_s, FakeReply::json(R"({"id":"a/b","status":"paid"})"));
    const OrderDetail updated = await(orders().setOrderStatus(u"a/b"_s, OrderStatus::paid));
    EXPECT_EQ(updated.status, u"paid"_s);
    const auto request = service.requests().last();
    // The slash inside the id is escaped, otherwise a/b would add a path segment and address
    // another route.
    EXPECT_EQ(request.path, "/api/orders/a%2Fb/status");
    EXPECT_EQ(request.body, R"({"status":"paid"})");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(sent.last().timeoutSeconds, 20);

    service.on("GET", u"/api/orders/*"_s, FakeReply::json(R"({"id":"o 1","total":90000})"));
    EXPECT_EQ(await(orders().order(u"o 1"_s)).total, 90000);
    EXPECT_EQ(service.requests().last().path, "/api/orders/o%201");

    // Takes over the route from the reply above. The order has no id, and with a single order
    // there is no list to skip it from, so the call throws.
    service.on("GET", u"/api/orders/*"_s, FakeReply::json(R"({"order_number":"A1"})"));
    EXPECT_THROW(await(orders().order(u"o1"_s)), APIError) << "one order decodes strictly";
}

TEST_F(OrderEndpoints, StatusListIsStrict)
{
    service.on("GET", u"/api/order-statuses"_s,
               FakeReply::json(R"([{"key":"new","name":"Mới","color":"#fff","initial":true},{"key":"done"}])"));
    // The second status has a key alone: its name becomes the key, and both flags are false.
    EXPECT_EQ(await(orders().orderStatuses()),
              (QList<OrderStatus>{{u"new"_s, u"Mới"_s, u"#fff"_s, false, true}, {u"done"_s, u"done"_s, {}, false, false}}));
    EXPECT_EQ(sent.last().timeoutSeconds, 20);

    // One readable status does not save the list, unlike the order list, where the bad element is
    // dropped.
    service.on("GET", u"/api/order-statuses"_s, FakeReply::json(R"([{"key":"new"},{"name":"no key"}])"));
    EXPECT_THROW(await(orders().orderStatuses()), APIError);
}

// A conformer of the required operations only: the sorted list drops its sort, the statuses are the built-ins.
class MinimalService final : public OrderListService {
public:
    // Filled by the overload without a sort, so an entry here proves that the sorted call was
    // forwarded to it.
    QList<std::optional<OrderStatus>> asked;
    QCoro::Task<OrderPage> orders(std::optional<OrderStatus> status, std::optional<QString>, std::optional<QDateTime>,
                                  int, int) override
    {
        asked.append(status);
        co_return OrderPage{};
    }
    QCoro::Task<OrderDetail> setOrderStatus(QString, OrderStatus) override { co_return OrderDetail{}; }
    QCoro::Task<OrderDetail> order(QString) override { co_return OrderDetail{}; }
};

TEST(OrderListServiceDefaults, SortIsDroppedAndStatusesAreTheBuiltIns)
{
    MinimalService minimal;
    // The reference is needed: the override of orders in MinimalService hides the inherited sorted
    // overload, which can be called through the base type.
    OrderListService& service = minimal;
    await(service.orders(OrderStatus::paid, std::nullopt, std::nullopt, OrderSort{u"total"_s, true}, 2, 25));
    EXPECT_EQ(minimal.asked, (QList<std::optional<OrderStatus>>{OrderStatus::paid}));
    EXPECT_EQ(await(service.orderStatuses()), OrderStatus::defaults());
}

} // namespace
