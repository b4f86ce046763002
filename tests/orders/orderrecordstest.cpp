// Lenient decoding of the order records from small fixtures: what each malformed field turns into, which
// faults still fail a record, and the one warning per list of bad elements.

#include "fakes/reportcapture.h"
#include "foundation/json.h"
#include "orders/orderdetail.h"
#include "orders/orderstatus.h"
#include "orders/shippinginfo.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::ReportCapture;

namespace {

// Turns a decoding failure into an empty result, so a table can expect failure as a value. Other
// exceptions pass through and fail the test. T cannot be deduced from the body and must be named
// by the caller.
template<typename T>
std::optional<T> decoded(const QByteArray& body)
{
    try {
        return json::decode<T>(body);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

// Builds an order around a fixed id. fields is pasted straight after the id, so it must be empty
// or start with a comma: ,"total":1 gives {"id":"o1","total":1}.
OrderDetail order(const QByteArray& fields)
{
    const auto decodedOrder = decoded<OrderDetail>("{\"id\":\"o1\"" + fields + "}");
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one. The fallback below lets the caller carry on after a
    // failure.
    EXPECT_TRUE(decodedOrder.has_value());
    return decodedOrder.value_or(OrderDetail{});
}

TEST(OrderRecords, ToppingsAndProductsTakeTheirDefaults)
{
    const struct {
        const char* name;
        QByteArray json;
        // Empty when the record must fail. Otherwise id, name, code and price in that order: a
        // base_price of "5000" is text and is passed over, so the price of 7000 is taken.
        std::optional<Topping> topping;
    } toppings[] = {
        {"numeric id kept as decimal text", R"({"id":5,"name":"Trân châu"})", Topping{u"5"_s, u"Trân châu"_s, {}, 0}},
        {"base price wins over price", R"({"id":"t","name":"n","base_price":5000,"price":7000})",
         Topping{u"t"_s, u"n"_s, {}, 5000}},
        {"price alone", R"({"id":"t","name":"n","price":7000})", Topping{u"t"_s, u"n"_s, {}, 7000}},
        {"base price as text falls back to price", R"({"id":"t","name":"n","base_price":"5000","price":7000})",
         Topping{u"t"_s, u"n"_s, {}, 7000}},
        {"mistyped code", R"({"id":"t","name":"n","code":3})", Topping{u"t"_s, u"n"_s, {}, 0}},
        {"fractional id fails", R"({"id":1.5,"name":"n"})", std::nullopt},
        {"no name fails", R"({"id":"t"})", std::nullopt},
    };
    for (const auto& c : toppings) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoded<Topping>(c.json), c.topping);
    }

    // Stricter than a topping, whose id 5 is accepted above and kept as "5".
    EXPECT_FALSE(decoded<Product>(R"({"id":7,"name":"Bánh mì"})")) << "a product id must be text";
    const struct {
        const char* name;
        QByteArray json;
        // The default is true, so a mistyped value leaves the product on sale and does not hide
        // it.
        bool isActive;
    } activity[] = {
        {"absent", R"({"id":"p","name":"n"})", true},
        {"false", R"({"id":"p","name":"n","is_active":false})", false},
        {"text true is mistyped", R"({"id":"p","name":"n","is_active":"true"})", true},
    };
    for (const auto& c : activity) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoded<Product>(c.json)->isActive, c.isActive);
    }

    // Starts here so that the count below covers this one product.
    ReportCapture reports;
    const auto product =
        decoded<Product>(R"({"id":"p","name":"Trà sữa","price":"35000","toppings":[{"id":1,"name":"Thạch"},{"id":2}]})");
    ASSERT_TRUE(product);
    // The text price becomes 0 without a warning; the single warning further down belongs to the
    // topping that has no name.
    EXPECT_EQ(product->price, 0);
    EXPECT_EQ(product->toppings, (QList<Topping>{{u"1"_s, u"Thạch"_s, {}, 0}}));
    ASSERT_EQ(reports.warnings().size(), 1);
    EXPECT_EQ(reports.warnings()[0].extras, (Extras{{u"type"_s, u"Topping"_s}, {u"key"_s, u"toppings"_s}}));
}

// The id is the one field without a fallback: a missing id, a numeric id and a body that is no
// object each fail the record.
TEST(OrderRecords, AnOrderNeedsOnlyItsTextId)
{
    EXPECT_FALSE(decoded<OrderDetail>(R"({"order_number":"A1"})"));
    EXPECT_FALSE(decoded<OrderDetail>(R"({"id":12})"));
    EXPECT_FALSE(decoded<OrderDetail>(R"(["o1"])"));

    const OrderDetail bare = order("");
    EXPECT_EQ(bare.orderNumber, QString());
    EXPECT_EQ(bare.status, u"pending"_s);
    EXPECT_TRUE(bare.isPending());
    EXPECT_EQ(bare.customerDisplay(), u"Khách vãng lai"_s);
    // Comparing the whole record also catches a field that the decoder would fill differently from
    // the type's own default.
    OrderDetail expected;
    expected.id = u"o1"_s;
    EXPECT_EQ(bare, expected) << "every other field at its default";
}

// Each case breaks one part of an order and checks that the rest still decodes. The payment QR is
// taken whole or not at all: a missing bank name or a numeric account name removes it, while a
// null account name counts as not given.
TEST(OrderRecords, EachBadOrderFieldFallsBackAlone)
{
    const struct {
        const char* name;
        QByteArray fields;
        // A function and not an expected record, since each case looks at a few fields of its own.
        std::function<void(const OrderDetail&)> check;
    } cases[] = {
        {"amount as text is 0", R"(,"total":"150000","subtotal":90000)",
         [](const OrderDetail& o) { EXPECT_EQ(o.total, 0); EXPECT_EQ(o.subtotal, 90000); }},
        {"status null keeps pending", R"(,"status":null)", [](const OrderDetail& o) { EXPECT_EQ(o.status, u"pending"_s); }},
        {"bad date is absent", R"(,"created_at":"hôm qua","paid_at":"2024-05-01T10:00:00.250Z")",
         [](const OrderDetail& o) {
             EXPECT_FALSE(o.createdAt);
             // The milliseconds must survive, so the expected value is parsed with the format that
             // reads them.
             EXPECT_EQ(o.paidAt, QDateTime::fromString(u"2024-05-01T10:00:00.250Z"_s, Qt::ISODateWithMs));
         }},
        {"QR without bank name is absent",
         R"(,"payment_qr":{"url":"https://qr","amount":1,"content":"c","account_no":"1"})",
         [](const OrderDetail& o) { EXPECT_FALSE(o.paymentQr); }},
        {"QR with a numeric account name is absent",
         R"(,"payment_qr":{"url":"u","amount":1,"content":"c","bank_name":"b","account_no":"1","account_name":5})",
         [](const OrderDetail& o) { EXPECT_FALSE(o.paymentQr); }},
        {"complete QR with null account name",
         R"(,"payment_qr":{"url":"u","amount":1,"content":"c","bank_name":"b","account_no":"1","account_name":null})",
         [](const OrderDetail& o) {
             EXPECT_EQ(o.paymentQr, (PaymentQR{u"u"_s, 1, u"c"_s, u"b"_s, u"1"_s, std::nullopt}));
         }},
        {"shipping that is no object is absent", R"(,"shipping":"ghn")", [](const OrderDetail& o) { EXPECT_FALSE(o.shipping); }},
        {"snapshots are the customer", R"(,"customer_name_snapshot":"","customer_phone_snapshot":"0901","customer_name":"X")",
         [](const OrderDetail& o) {
             // An empty snapshot is kept as empty text and is not replaced by customer_name. The
             // display then moves on to the phone, and the walk-in label appears when neither
             // snapshot is given.
             EXPECT_EQ(o.customerName, u""_s);
             EXPECT_EQ(o.customerDisplay(), u"0901"_s);
         }},
        {"empty name and phone show empty", R"(,"customer_name_snapshot":"","customer_phone_snapshot":"")",
         [](const OrderDetail& o) { EXPECT_EQ(o.customerDisplay(), QString()); }},
        {"only a customerName key is not read", R"(,"customer_name":"Lan")",
         [](const OrderDetail& o) { EXPECT_EQ(o.customerDisplay(), u"Khách vãng lai"_s); }},
        {"line quantity below 1 and no name",
         R"(,"line_items":[{"quantity":0},{"quantity":-3,"product_name_snapshot":"Bánh"},{"quantity":2.5}])",
         [](const OrderDetail& o) {
             // Stops here on a wrong size, because the lines below index into the list.
             ASSERT_EQ(o.lineItems.size(), 3);
             EXPECT_EQ(o.lineItems[0].quantity, 1);
             EXPECT_EQ(o.lineItems[0].productNameSnapshot, u"Sản phẩm"_s);
             EXPECT_EQ(o.lineItems[1].quantity, 1);
             // 2.5 is not cut down to 2: a quantity that is no whole number falls back to 1, the
             // same value that 0 and -3 are raised to.
             EXPECT_EQ(o.lineItems[2].quantity, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(order(c.fields));
    }
}

// Three lists are damaged, and each gives one warning, however many elements it lost: the options
// lose two of three and still warn once. The key in a warning is the field's name in the code,
// lineItems, not line_items from the JSON.
TEST(OrderRecords, BadListElementsAreSkippedWithOneWarningNamingTypeAndKey)
{
    ReportCapture reports;
    const OrderDetail o = order(R"(,"line_items":[{"product_id":"p1"},7,{"topping_selections":[{"id":"t1","name":"a"},{"name":"b"}]}],)"
                                R"("options":[{"key":"k","name":"n","value":1},{"key":"k2","name":"n"},{"key":"k3","name":"n","value":true,"type":5}])");
    // The 7 is skipped and the other two lines move together, so the line with toppings is now at
    // index 1.
    EXPECT_EQ(o.lineItems.size(), 2);
    EXPECT_EQ(o.lineItems[1].toppingSelections.size(), 1);
    EXPECT_EQ(o.options.size(), 1);
    // Gathered in the order of arrival, because the comparison below checks the sequence too.
    QList<Extras> extras;
    for (const auto& w : reports.warnings()) {
        extras.append(w.extras);
        EXPECT_TRUE(w.message.startsWith(u"Bỏ qua "_s));
    }
    // A line's toppings are read while the line list is walked, so their warning comes first.
    EXPECT_EQ(extras, (QList<Extras>{{{u"type"_s, u"Topping"_s}, {u"key"_s, u"toppingSelections"_s}},
                                     {{u"type"_s, u"Line"_s}, {u"key"_s, u"lineItems"_s}},
                                     {{u"type"_s, u"OrderOptionValue"_s}, {u"key"_s, u"options"_s}}}));
}

TEST(OrderRecords, StatusesAndOptionDefinitions)
{
    EXPECT_EQ(decoded<OrderStatus>(R"({"key":"ship"})"), (OrderStatus{u"ship"_s, u"ship"_s, {}, false, false}));
    // A numeric color is dropped and the text "yes" is not read as true, while the valid initial
    // next to them is kept.
    EXPECT_EQ(decoded<OrderStatus>(R"({"key":"ship","name":"Giao","color":12,"system":"yes","initial":true})"),
              (OrderStatus{u"ship"_s, u"Giao"_s, {}, false, true}));
    EXPECT_FALSE(decoded<OrderStatus>(R"({"name":"Giao"})"));
    // A built-in key gets its Vietnamese title; an unknown key such as ship is shown as it stands.
    EXPECT_EQ(OrderStatus::title(u"paid"_s), u"Đã thanh toán"_s);
    EXPECT_EQ(OrderStatus::title(u"ship"_s), u"ship"_s);

    // Two ids are enough: the name is taken from the key, the type is text, the definition is
    // optional and active.
    const auto bare = decoded<OrderOptionDef>(R"({"id":"d1","key":"k1"})");
    EXPECT_EQ(bare, (OrderOptionDef{u"d1"_s, u"k1"_s, u"k1"_s, u"text"_s, {}, false, {}, true}));
    // Null active stays true, the text "true" does not make it required and a lone text is no list
    // of values. The sound applies_to is still read.
    const auto odd = decoded<OrderOptionDef>(
        R"({"id":"d1","key":"k1","active":null,"required":"true","values":"a","applies_to":["pickup"]})");
    EXPECT_EQ(odd, (OrderOptionDef{u"d1"_s, u"k1"_s, u"k1"_s, u"text"_s, {}, false, {u"pickup"_s}, true}));
    EXPECT_FALSE(decoded<OrderOptionDef>(R"({"id":"d1","key":3})"));
}

TEST(OrderRecords, ShippingInfoKeysFallBackOneByOne)
{
    const struct {
        const char* name;
        QByteArray json;
        QString carrier;
        double fee;
        QString state;
        bool hasChannel;
        // False for failed and cancelled. The empty state is kept as given, not turned into
        // created, and counts as active.
        bool isActive;
        // Needs a channel as well as a fitting state: delivering with c1 can be cancelled,
        // delivering without a channel cannot. Letter case matters, so Created with c1 is refused.
        bool canCancel;
    } cases[] = {
        {"empty object", "{}", u"Đơn vị giao hàng"_s, 0, u"created"_s, false, true, false},
        {"fee as text, numeric state", R"({"carrier":"GHN","fee":"30000","state":3})", u"GHN"_s, 0, u"created"_s, false,
         true, false},
        {"delivering with a channel", R"({"state":"delivering","channel_id":"c1","fee":25000})", u"Đơn vị giao hàng"_s,
         25000, u"delivering"_s, true, true, true},
        {"delivering without a channel", R"({"state":"delivering"})", u"Đơn vị giao hàng"_s, 0, u"delivering"_s, false,
         true, false},
        {"state in other letter case", R"({"state":"Created","channel_id":"c1"})", u"Đơn vị giao hàng"_s, 0,
         u"Created"_s, true, true, false},
        {"failed", R"({"state":"failed","channel_id":"c1"})", u"Đơn vị giao hàng"_s, 0, u"failed"_s, true, false, false},
        {"cancelled", R"({"state":"cancelled"})", u"Đơn vị giao hàng"_s, 0, u"cancelled"_s, false, false, false},
        {"empty state", R"({"state":""})", u"Đơn vị giao hàng"_s, 0, QString(), false, true, false},
        {"mistyped channel", R"({"state":"created","channel_id":7})", u"Đơn vị giao hàng"_s, 0, u"created"_s, false,
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = decoded<ShippingInfo>(c.json);
        // Guards the dereferences below. None of the cases may fail the record, not even the empty
        // object.
        ASSERT_TRUE(info);
        EXPECT_EQ(info->carrier, c.carrier);
        EXPECT_EQ(info->fee, c.fee);
        EXPECT_EQ(info->state, c.state);
        EXPECT_EQ(info->channelId.has_value(), c.hasChannel);
        EXPECT_EQ(info->isActive(), c.isActive);
        EXPECT_EQ(info->canCancel(), c.canCancel);
    }
    // A body that is no object is the fault that still fails the record.
    EXPECT_FALSE(decoded<ShippingInfo>("[]"));
    EXPECT_EQ(decoded<ShippingInfo>(R"({"status_text":"Đang giao","driver_phone":"0903"})")->statusText, u"Đang giao"_s);
}

} // namespace
