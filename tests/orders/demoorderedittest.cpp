// The try-out's order form and courier through the real adapters: every reply decodes with nothing skipped
// (no warning, no dropped element), and what is created, updated, booked or cancelled shows in the list.

#include "api/apitestfixture.h"
#include "fakes/demo/demoorderediting.h"
#include "fakes/reportcapture.h"
#include "orders/apiorderlistservice.h"
#include "orders/apiorderservice.h"
#include "shipping/apishippingservice.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::DemoOrderEditing;
using marovelle::fakes::DemoOrders;
using marovelle::fakes::ReportCapture;
using marovelle::testing::await;

namespace {

// Brings up the fake service with its demo data, then the three order and courier adapters over
// one client, so that an order saved through one of them can be looked up through the others.
class DemoOrderEditingTest : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: the installs and adapters below use its service and client.
        ApiTest::SetUp();
        // The order and customer installs are arguments, so both have finished before the editing
        // routes are installed on top of what they return. Handing over the same orders object is
        // what lets a saved order show up in the list.
        DemoOrderEditing::install(service, DemoOrders::install(service), fakes::DemoCustomers::install(service).lookup);
        client->setWorkspace(u"ws-own"_s);
        orderService.emplace(*client);
        listService.emplace(*client);
        shippingService.emplace(*client);
    }

    // Finds an order by id in the list reply, not through the detail route, so it proves the order
    // really is listed. It reads one page of up to 100 orders; an order beyond that counts as
    // missing. A miss records a failure and returns a default OrderDetail, so the test runs on and
    // its later checks may fail as well.
    OrderDetail listed(const QString& id)
    {
        const OrderPage page = await(list().orders({}, {}, {}, 1, 100));
        for (const OrderDetail& order : page.orders) {
            if (order.id == id)
                return order;
        }
        ADD_FAILURE() << "not listed: " << id.toStdString();
        return {};
    }

    // Optional because an adapter is built from a client: the three stay empty until SetUp, and
    // the accessors below may be used only after it.
    std::optional<APIOrderService> orderService;
    std::optional<APIOrderListService> listService;
    std::optional<APIShippingService> shippingService;
    OrderService& orders() { return *orderService; }
    OrderListService& list() { return *listService; }
    ShippingService& shipping() { return *shippingService; }
};

TEST_F(DemoOrderEditingTest, TheFormsRoutesDecodeWholly)
{
    // Created before the first call, so the check at the end covers every reply of the test.
    ReportCapture reports;
    const QList<Product> all = await(orders().products(std::nullopt, 60));
    EXPECT_GE(all.size(), 6);
    EXPECT_TRUE(std::all_of(all.cbegin(), all.cend(), [](const Product& p) { return p.isActive; }));
    // At least one product needs three or more toppings, so that the nested topping lists are
    // decoded too.
    EXPECT_TRUE(std::any_of(all.cbegin(), all.cend(), [](const Product& p) { return p.toppings.size() >= 3; }));
    // Typed without accents. The search must hit one product alone, and the assertion stops the
    // test before found[0] could be read from an empty list.
    const QList<Product> found = await(orders().products(u"dau xanh"_s, 60));
    ASSERT_EQ(found.size(), 1);
    // The single-product route must give a product equal in full to the one the search gave.
    EXPECT_EQ(await(orders().product(found[0].id)), found[0]);

    const QList<OrderOptionDef> options = await(orders().orderOptions());
    EXPECT_EQ(options.size(), 4);
    EXPECT_TRUE(std::any_of(options.cbegin(), options.cend(), [](const OrderOptionDef& d) { return d.required; }));
    // An empty query is not an empty answer: the form can offer customers before anything is
    // typed.
    EXPECT_FALSE(await(orders().searchCustomers(QString())).isEmpty());
    EXPECT_FALSE(await(orders().searchCustomers(u"nguyen"_s)).isEmpty());
    EXPECT_EQ(await(orders().aiOrderDraft(u"conv-c-01"_s, u"m-1"_s)).items.size(), 2);
    EXPECT_TRUE(reports.warnings().isEmpty());
}

TEST_F(DemoOrderEditingTest, SavedOrdersJoinTheList)
{
    ReportCapture reports;
    CreateOrderRequest request;
    CreateOrderRequest::Line line;
    line.productId = u"p-trasua"_s;
    line.quantity = 2;
    line.toppingSelections = QList<CreateOrderRequest::ToppingRef>{{u"p-trasua-t1"_s}};
    request.lineItems = {line};
    request.conversationId = u"conv-c-01"_s;
    request.orderType = u"pickup"_s;
    request.options = QMap<QString, OptionValue>{{u"do_ngot"_s, {CustomFieldValue::text(u"Ít ngọt"_s)}}};
    const CreatedOrder created = await(orders().createOrder(request));
    ASSERT_TRUE(created.customerMessage.has_value());
    // Two units with one topping each come to 80000, so a unit with its topping costs 40000. No
    // discount is set yet.
    EXPECT_EQ(created.total, 80000);

    OrderDetail shown = listed(created.id);
    EXPECT_EQ(shown.status, u"pending"_s);
    EXPECT_EQ(shown.options.size(), 1);
    ASSERT_EQ(shown.lineItems.size(), 1);
    EXPECT_EQ(shown.lineItems[0].toppingSelections.size(), 1);

    // The same request goes out again with only the discount changed: 80000 - 10000 = 70000. The
    // new total must show in the update's reply and in the list, and the discount in the detail.
    request.discountAmount = 10000;
    const CreatedOrder updated = await(orders().updateOrder(created.id, request));
    EXPECT_EQ(updated.total, 70000);
    EXPECT_EQ(listed(created.id).total, 70000);
    EXPECT_EQ(await(orders().order(created.id)).discountAmount, 10000);

    const QList<ShippingOption> channels = await(shipping().shippingOptions());
    EXPECT_EQ(channels.size(), 2);
    // No channel chosen: every courier quotes (a chosen one quotes alone).
    const ShippingQuoteResult quotes =
        await(shipping().shippingQuotes(created.id, std::nullopt, u"12 Lê Lợi"_s, std::nullopt, std::nullopt, 1.5));
    // Asserted, not just expected, because quotes[2] is booked below.
    ASSERT_EQ(quotes.quotes.size(), 3);
    // A quote with no arrival time must come through as an empty eta and not be dropped.
    EXPECT_TRUE(std::any_of(quotes.quotes.cbegin(), quotes.quotes.cend(), [](const ShippingQuote& q) { return q.eta.isEmpty(); }));
    const OrderDetail booked = await(shipping().ship(created.id, quotes.quotes[2].id));
    ASSERT_TRUE(booked.shipping.has_value());
    EXPECT_TRUE(booked.shipping->canCancel());
    EXPECT_EQ(listed(created.id).shipping, booked.shipping);
    // Cancelling keeps the shipping record on the order and only makes it inactive, which is why
    // it can still be read here and compared with the list.
    const OrderDetail cancelled = await(shipping().cancelShipping(created.id));
    EXPECT_FALSE(cancelled.shipping->isActive());
    EXPECT_EQ(listed(created.id).shipping, cancelled.shipping);
    EXPECT_TRUE(reports.warnings().isEmpty());
}

// The service copies the customer an order names into the order, as it stands when the order is saved: the
// list, the detail and the receipt read the customer from there.
TEST_F(DemoOrderEditingTest, AnOrderForACustomerOfTheRegisterCarriesTheirNameAndPhone)
{
    const QList<OrderCustomer> hits = await(orders().searchCustomers(u"ngoc"_s));
    ASSERT_FALSE(hits.isEmpty());
    const OrderCustomer& chosen = hits.first();
    // Without a phone here, the comparison below could pass with both sides empty.
    ASSERT_TRUE(chosen.phone.has_value());

    CreateOrderRequest request;
    CreateOrderRequest::Line line;
    line.productId = u"p-banhmi"_s;
    request.lineItems = {line};
    request.customerId = chosen.id;
    const CreatedOrder created = await(orders().createOrder(request));
    const OrderDetail shown = listed(created.id);
    EXPECT_EQ(shown.customerId, chosen.id);
    EXPECT_EQ(shown.customerDisplay(), chosen.name);
    EXPECT_EQ(shown.customerPhone, chosen.phone);
    // The detail route is checked separately from the list, since each sends its own reply.
    EXPECT_EQ(await(orders().order(created.id)).customerName, chosen.name);

    // An id the register does not hold leaves the order without a customer to show.
    request.customerId = u"cus-unknown"_s;
    EXPECT_EQ(listed(await(orders().createOrder(request)).id).customerDisplay(), u"Khách vãng lai"_s);
}

} // namespace
