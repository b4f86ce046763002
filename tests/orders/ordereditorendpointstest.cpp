// The order editor's endpoints at the fake service: the products query, the lenient catalogue, the exact
// create and update bodies, the AI draft, the order message, the customer search and the time limits.

#include "api/apiclient.h"
#include "api/apierror.h"
#include "api/apitestfixture.h"
#include "fakes/reportcapture.h"
#include "foundation/encodingerror.h"
#include "orders/apiorderservice.h"
#include "testsupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::fakes::ReportCapture;
using marovelle::testing::await;

namespace {

using QueryPairs = QList<QPair<QString, QString>>;

// Turns the expected body into an object, so comparisons ignore spacing and the order of members.
// Text that is not a JSON object gives an empty one, which no real body would match.
QJsonObject parsed(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A line that names a product and carries no name or price snapshot, so neither may appear in the
// body.
CreateOrderRequest::Line catalogueLine(const QString& id, int quantity)
{
    CreateOrderRequest::Line line;
    line.productId = id;
    line.quantity = quantity;
    return line;
}

// Looks at each call from two sides: service.requests() holds what reached the fake service, and
// sent holds what the client gave out, which is where the time limit is read.
class OrderEditorEndpoints : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        client->setWorkspace(u"ws-own"_s);
        client->setRequestObserver([this](const HttpRequest& request) { sent.append(request); });
        adapter = std::make_unique<APIOrderService>(*client);
    }

    std::unique_ptr<APIOrderService> adapter;
    OrderService& orders() { return *adapter; }
    // Never emptied between cases, unlike the service's own list, so the tests look only at
    // last().
    QList<HttpRequest> sent;
};

TEST_F(OrderEditorEndpoints, ProductsQueryAndLenientList)
{
    // The second product has a number for an id and must be dropped. The third is inactive but
    // well formed and must stay: choosing active products is left to the active_only query, not
    // done again on the reply.
    service.on("GET", u"/api/products"_s,
               FakeReply::json(R"([{"id":"p1","name":"Bánh mì","price":25000},{"id":7,"name":"hỏng"},
                                   {"id":"p3","name":"Trà đào","price":30000,"is_active":false}])"));
    // The query is compared as a list, so the order of its pairs counts as well as their values:
    // active_only, limit, then search.
    const struct {
        const char* name;
        std::optional<QString> search;
        int limit;
        QueryPairs query;
    } cases[] = {
        {"no search: active_only then limit alone", std::nullopt, 20, {{u"active_only"_s, u"true"_s}, {u"limit"_s, u"20"_s}}},
        {"two spaces send no search", u"  "_s, 20, {{u"active_only"_s, u"true"_s}, {u"limit"_s, u"20"_s}}},
        {"a word trimmed of spaces and tabs", u" \tbánh "_s, 60,
         {{u"active_only"_s, u"true"_s}, {u"limit"_s, u"60"_s}, {u"search"_s, u"bánh"_s}}},
        {"a trailing line break stays", u"trà\n"_s, 60,
         {{u"active_only"_s, u"true"_s}, {u"limit"_s, u"60"_s}, {u"search"_s, u"trà\n"_s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in every round, since the check below expects exactly one request.
        service.clearRequests();
        ReportCapture reports;
        const QList<Product> products = await(orders().products(c.search, c.limit));
        ASSERT_EQ(service.requests().size(), 1);
        EXPECT_EQ(service.requests()[0].query, c.query);
        EXPECT_EQ(sent.last().timeoutSeconds, 30);
        ASSERT_EQ(products.size(), 2) << "the bad middle element is stepped over";
        EXPECT_EQ(products[0].id, u"p1"_s);
        EXPECT_EQ(products[1].id, u"p3"_s);
        EXPECT_TRUE(reports.warnings().isEmpty()) << "a skipped product raises no warning";
    }

    // Only a bad element is forgiven. A reply that is not an array at all fails the whole call,
    // even though it is valid JSON.
    service.on("GET", u"/api/products"_s, FakeReply::json(R"({"data":[]})"));
    EXPECT_THROW(await(orders().products(std::nullopt, 20)), APIError) << "an object is no catalogue";
}

TEST_F(OrderEditorEndpoints, CreateAndUpdateBodies)
{
    // Both replies stay the same for every case; what varies and is compared is the body that was
    // sent.
    service.on("POST", u"/api/orders"_s, FakeReply::json(R"({"id":"o1","order_number":"DH001","total":50000})"));
    service.on("PUT", u"/api/orders/*"_s, FakeReply::json(R"({"id":"o 1","order_number":"DH001","total":0})"));

    CreateOrderRequest minimal;
    minimal.lineItems = {catalogueLine(u"p1"_s, 1)};

    CreateOrderRequest full;
    full.customerId = u"c1"_s;
    CreateOrderRequest::Line manual;
    // A line typed by hand has no product: its id goes out as an empty string, and the two
    // snapshots carry its name and price.
    manual.productId = QString();
    manual.quantity = 2;
    manual.productNameSnapshot = u"Bánh kem"_s;
    manual.unitPriceSnapshot = 120000;
    CreateOrderRequest::Line toppings = catalogueLine(u"p2"_s, 1);
    toppings.toppingSelections = QList<CreateOrderRequest::ToppingRef>{{u"t1"_s}, {u"t2"_s}};
    CreateOrderRequest::Line emptyToppings = catalogueLine(u"p3"_s, 1);
    // An empty topping list is not the same as none: p3 must send an empty array, while a line
    // whose list was never set sends no topping member.
    emptyToppings.toppingSelections = QList<CreateOrderRequest::ToppingRef>{};
    full.lineItems = {manual, toppings, emptyToppings};
    full.discountAmount = 5000;
    // The spaces must arrive in the body as typed; the note is not trimmed.
    full.note = u" ít đường "_s;
    full.conversationId = u"cv1"_s;
    // The customer has no phone, and the expected body leaves the member out instead of sending
    // null.
    full.newCustomer = CreateOrderRequest::NewCustomer{u"Lan"_s, std::nullopt, u"lan@x.vn"_s};
    full.orderType = u"delivery"_s;
    // One option of each kind, to show that text, flag and number become a JSON string, boolean
    // and number. The key deliveryTime must not be turned into snake case like the members around
    // it.
    full.options = QMap<QString, OptionValue>{{u"deliveryTime"_s, {CustomFieldValue::text(u"10:00"_s)}},
                                              {u"gift"_s, {CustomFieldValue::flag(true)}},
                                              {u"table_no"_s, {CustomFieldValue::number(4)}}};

    const struct {
        const char* name;
        CreateOrderRequest request;
        QJsonObject body;
    } cases[] = {
        {"only lines and discount", minimal, parsed(R"({"line_items":[{"product_id":"p1","quantity":1}],"discount_amount":0})")},
        {"every member, option keys verbatim", full, parsed(R"({
            "customer_id":"c1",
            "line_items":[{"product_id":"","quantity":2,"product_name_snapshot":"Bánh kem","unit_price_snapshot":120000},
                          {"product_id":"p2","quantity":1,"topping_selections":[{"id":"t1"},{"id":"t2"}]},
                          {"product_id":"p3","quantity":1,"topping_selections":[]}],
            "discount_amount":5000,"note":" ít đường ","conversation_id":"cv1",
            "new_customer":{"name":"Lan","email":"lan@x.vn"},"order_type":"delivery",
            "options":{"deliveryTime":"10:00","gift":true,"table_no":4}})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves just the two requests of this round, so index 0 is the create and index 1 the
        // update.
        service.clearRequests();
        const CreatedOrder created = await(orders().createOrder(c.request));
        EXPECT_EQ(created.id, u"o1"_s);
        EXPECT_EQ(sent.last().timeoutSeconds, 30);
        // The space in the id is there on purpose: it must be escaped as %20 in the path.
        const CreatedOrder updated = await(orders().updateOrder(u"o 1"_s, c.request));
        EXPECT_EQ(updated.id, u"o 1"_s);
        EXPECT_EQ(sent.last().timeoutSeconds, 30);
        ASSERT_EQ(service.requests().size(), 2);
        EXPECT_EQ(service.requests()[1].path, "/api/orders/o%201") << "the id travels as one path segment";
        EXPECT_EQ(service.requests()[0].jsonBody(), c.body);
        EXPECT_EQ(service.requests()[1].jsonBody(), c.body) << "update sends what create sends";
    }

    CreateOrderRequest infinite = minimal;
    // JSON has no way to write infinity, so the call must fail while the body is being built.
    infinite.discountAmount = qInf();
    // Cleared first, or requests from the loop above would still be there and the emptiness check
    // would fail.
    service.clearRequests();
    EXPECT_THROW(await(orders().createOrder(infinite)), json::EncodingError);
    EXPECT_TRUE(service.requests().isEmpty()) << "nothing leaves when the body cannot be written";
}

TEST_F(OrderEditorEndpoints, CreatedOrderNeedsOnlyItsId)
{
    // Expected values stand in the order id, order number, total, status, conversation and
    // customer message. A numeric order number turns into text, 1024 into "1024", but a numeric
    // status counts as missing, and a total that is text becomes 0.
    const struct {
        const char* name;
        QByteArray reply;
        CreatedOrder expected;
    } cases[] = {
        {"all members", R"({"id":"o1","order_number":"DH001","total":50000,"status":"pending","conversation_id":"cv1","customer_message":"Cảm ơn"})",
         {u"o1"_s, u"DH001"_s, 50000, u"pending"_s, u"cv1"_s, u"Cảm ơn"_s}},
        {"a numeric order number is its text", R"({"id":"o2","order_number":1024,"total":1})", {u"o2"_s, u"1024"_s, 1, {}, {}, {}}},
        {"odd members take defaults", R"({"id":"o3","total":"nhiều","status":5,"customer_message":null})", {u"o3"_s, {}, 0, {}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each round, so that the request meets this case's reply.
        service.on("POST", u"/api/orders"_s, FakeReply::json(c.reply));
        CreateOrderRequest request;
        request.lineItems = {catalogueLine(u"p1"_s, 1)};
        EXPECT_EQ(await(orders().createOrder(request)), c.expected);
    }
    // The id is the one member with no default to fall back on, so its absence fails the call.
    service.on("POST", u"/api/orders"_s, FakeReply::json(R"({"order_number":"DH9"})"));
    CreateOrderRequest request;
    EXPECT_THROW(await(orders().createOrder(request)), APIError) << "without an id nothing names the order";
}

TEST_F(OrderEditorEndpoints, DraftMessageSearchAndOptions)
{
    // The second item has no product and the note is a number. The draft must keep the first item
    // alone and have no note.
    service.on("POST", u"/api/conversations/*/messages/*/ai-order-draft"_s,
               FakeReply::json(R"({"items":[{"product_id":"p1","quantity":2},{"quantity":1}],"note":12})"));
    ReportCapture reports;
    const OrderDraft draft = await(orders().aiOrderDraft(u"cv/1"_s, u"m1"_s));
    ASSERT_EQ(draft.items.size(), 1);
    EXPECT_EQ(draft.items[0], (OrderDraft::Item{u"p1"_s, std::nullopt, std::nullopt, 2}));
    EXPECT_EQ(draft.note, std::nullopt);
    // Unlike the product list, the draft does not pass over odd content in silence, yet both
    // oddities together give just one warning.
    EXPECT_EQ(reports.warnings().size(), 1);
    // The slash inside the conversation id is escaped as %2F; left as it is, it would split the id
    // into two path segments.
    EXPECT_EQ(service.requests().last().path, "/api/conversations/cv%2F1/messages/m1/ai-order-draft");
    // The call has nothing to send, but the body is still an empty JSON object.
    EXPECT_EQ(service.requests().last().body, "{}");
    // The draft gets 120 seconds, where saving an order gets 30.
    EXPECT_EQ(sent.last().timeoutSeconds, 120);

    service.on("POST", u"/api/conversations/*/messages/*/ai-order-draft"_s, FakeReply::json("{}"));
    EXPECT_EQ(await(orders().aiOrderDraft(u"cv1"_s, u"m1"_s)), OrderDraft{}) << "no items is an empty draft";

    // The reply is not JSON, and the call must succeed all the same: the status is enough and the
    // body is not decoded. An exception from await would fail the test here.
    service.on("POST", u"/api/conversations/*/messages"_s, FakeReply::json(201, "not json"));
    await(orders().sendOrderMessage(u"cv1"_s, u"Đơn DH001: 50.000₫"_s, u"o1"_s));
    EXPECT_EQ(service.requests().last().jsonBody(),
              parsed(R"({"content":"Đơn DH001: 50.000₫","message_type":"text","order_id":"o1"})"));
    EXPECT_EQ(sent.last().timeoutSeconds, 20);

    service.on("GET", u"/api/orders/customers/search"_s, FakeReply::json(R"([{"id":"c1","name":"Lan","phone":"0901"}])"));
    const QList<OrderCustomer> found = await(orders().searchCustomers(QString()));
    EXPECT_EQ(found.size(), 1);
    EXPECT_EQ(service.requests().last().rawQuery, "q=") << "an empty query is still sent";
    EXPECT_EQ(await(orders().searchCustomers(u" Lan "_s)).size(), 1);
    // The spaces around the word are kept, where the product search trims them.
    EXPECT_EQ(service.requests().last().queryValue(u"q"_s), u" Lan "_s) << "sent unchanged";
    // The second customer has a number for a name. This list is strict: the good first entry is
    // not returned either.
    service.on("GET", u"/api/orders/customers/search"_s, FakeReply::json(R"([{"id":"c1","name":"Lan"},{"id":"c2","name":5}])"));
    EXPECT_THROW(await(orders().searchCustomers(u"x"_s)), APIError) << "one bad customer fails the search";

    service.on("GET", u"/api/order-options"_s, FakeReply::json(R"([{"id":"d1","key":"gift","name":"Quà","type":"boolean"}])"));
    EXPECT_EQ(await(orders().orderOptions()).size(), 1);
    service.on("GET", u"/api/products/*"_s, FakeReply::json(R"({"id":"p1","name":"Bánh mì","price":25000})"));
    EXPECT_EQ(await(orders().product(u"p1"_s)).name, u"Bánh mì"_s);
    // A single product is allowed 20 seconds, the product list 30.
    EXPECT_EQ(sent.last().timeoutSeconds, 20);
}

// A conformer that implements only what it must.
class MinimalOrderService final : public OrderService {
public:
    // Just these three are overridden, so every other call in the test below runs the default that
    // OrderService brings.
    QCoro::Task<QList<Product>> products(std::optional<QString>, int) override { co_return QList<Product>(); }
    QCoro::Task<CreatedOrder> createOrder(CreateOrderRequest) override { co_return CreatedOrder(); }
    QCoro::Task<OrderDraft> aiOrderDraft(QString, QString) override { co_return OrderDraft(); }
};

TEST(OrderServiceDefaults, RefuseOrAnswerEmpty)
{
    MinimalOrderService minimal;
    OrderService& service = minimal;
    // The three calls return different task types. Wrapping each in a function that awaits it
    // gives them one type, so one loop can check them.
    for (const auto& refused : {std::function([&] { await(service.updateOrder(u"o1"_s, CreateOrderRequest())); }),
                                std::function([&] { await(service.order(u"o1"_s)); }),
                                std::function([&] { await(service.product(u"p1"_s)); })}) {
        // Caught by hand because the error itself is compared, not just its type: status 0 and the
        // fixed text. The failure line is reached only when the call did not throw.
        try {
            refused();
            ADD_FAILURE() << "expected a refusal";
        } catch (const APIError& error) {
            EXPECT_EQ(error, APIError(0, u"Không hỗ trợ"_s));
        }
    }
    // These two defaults answer with an empty list and do not refuse, so a caller needs no special
    // case for a service without options or customers.
    EXPECT_TRUE(await(service.orderOptions()).isEmpty());
    EXPECT_TRUE(await(service.searchCustomers(u"x"_s)).isEmpty());
    // Passes by not throwing: the default accepts the message and reports nothing.
    await(service.sendOrderMessage(u"cv1"_s, u"x"_s, u"o1"_s));
}

} // namespace
