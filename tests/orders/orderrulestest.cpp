// The pure rules of the order model: cart keys and prices, transfer text, new-customer checks, options
// offered and shown, the list's extra lines, selections, sorts and the time ranges.

#include "foundation/json.h"
#include "orders/cartline.h"
#include "orders/ordercustomer.h"
#include "orders/orderdetail.h"
#include "orders/orderlistfield.h"
#include "orders/orderrange.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// Checks the value-level functions of the order model by comparing literal inputs with exact
// results. The tests share no state and can run in any order; two small helpers build toppings and
// decode option values from JSON. Larger sets of cases sit in local tables walked by a loop, where
// SCOPED_TRACE names the failing row and EXPECT lets the remaining rows run. Functions that depend
// on time take the moment and the zone as arguments, so the expected texts and instants do not
// depend on the machine's clock or zone.
Topping topping(const QString& id, double price = 0)
{
    return Topping{id, u"Topping "_s + id, std::nullopt, price};
}

// Goes through the real JSON decoder, so a case exercises decoding and display together. A
// decoding failure leaves as an exception, which the missing-key check relies on.
OrderOptionValue option(const char* json)
{
    return marovelle::json::decode<OrderOptionValue>(QByteArray(json));
}

TEST(OrderRules, CartLineKeyAndPrices)
{
    // Without toppings the key is the bare product id, with no trailing bar.
    EXPECT_EQ(CartLine::key(u"p1"_s, {}), u"p1"_s);
    // The ids are sorted before joining, so b,a and a,b give the same key and the same choice made
    // in another order lands on the same line.
    EXPECT_EQ(CartLine::key(u"p1"_s, {topping(u"b"_s), topping(u"a"_s)}), u"p1|a,b"_s);
    EXPECT_EQ(CartLine::key(u"p1"_s, {topping(u"a"_s), topping(u"b"_s)}), u"p1|a,b"_s);
    // B is U+0042 and b is U+0062, so B comes first; a locale-aware sort could order them
    // differently and change the key.
    EXPECT_EQ(CartLine::key(u"p1"_s, {topping(u"b"_s), topping(u"B"_s), topping(u"b"_s)}), u"p1|B,b,b"_s)
        << "code-unit order, duplicates kept";

    const CartLine line{u"p1"_s, u"Trà sữa"_s, 35000, std::nullopt, 2, {topping(u"a"_s, 5000), topping(u"b"_s, 3000)}};
    // The unit price of 35000 already includes the toppings: 35000 - 5000 - 3000 = 27000.
    EXPECT_EQ(line.basePrice(), 27000);
    // Two units at 35000 make 70000; adding the toppings again would count them twice.
    EXPECT_EQ(line.lineTotal(), 70000);
    EXPECT_EQ(line.id(), u"p1|a,b"_s);
}

TEST(OrderRules, TransferTextAndContactLine)
{
    // An amount of 0 and an empty code leave out their lines, so the text ends after the account
    // number.
    const PaymentQR bare{u"u"_s, 0, QString(), u"VCB"_s, u"0123"_s, std::nullopt};
    EXPECT_EQ(bare.transferText(), u"Thông tin chuyển khoản:\nNgân hàng: VCB\nSố tài khoản: 0123"_s);
    // The last member is an empty string rather than nullopt and still adds no line; the amount
    // and the code do.
    const PaymentQR full{u"u"_s, 150000, u"DH001"_s, u"VCB"_s, u"0123"_s, u""_s};
    EXPECT_EQ(full.transferText(), u"Thông tin chuyển khoản:\nNgân hàng: VCB\nSố tài khoản: 0123\n"
                                   u"Số tiền: 150.000₫\nNội dung: DH001"_s);
    const PaymentQR named{u"u"_s, 0, QString(), QString(), u"0123"_s, u"LAN"_s};
    // The heading, the bank, the account number and the added name make four lines.
    EXPECT_EQ(named.transferText().split(u'\n').size(), 4);
    // An empty bank name keeps its line, label included, unlike the amount and the code.
    EXPECT_TRUE(named.transferText().contains(u"\nNgân hàng: \n"_s));

    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the commas inside the braces.
    EXPECT_EQ((OrderCustomer{u"c"_s, u"n"_s, std::nullopt, u"a@b.vn"_s}.contactLine()), u"a@b.vn"_s);
    EXPECT_EQ((OrderCustomer{u"c"_s, u"n"_s, u"0901"_s, u"a@b.vn"_s}.contactLine()), u"0901 · a@b.vn"_s);
    // An empty phone counts as no phone, so no separator is left over. QString's equality treats
    // null and empty as the same, so this check accepts either.
    EXPECT_EQ((OrderCustomer{u"c"_s, u"n"_s, u""_s, std::nullopt}.contactLine()), QString());
}

TEST(OrderRules, NewCustomerInput)
{
    // Spaces, brackets, dashes and dots go, while the leading plus and the digits stay.
    EXPECT_EQ(NewCustomerInput::normalizedPhone(u"+84 (90) 123-45.67"_s), u"+84901234567"_s);
    EXPECT_EQ(NewCustomerInput::normalizedPhone(u"09+1٣"_s), u"09+1٣"_s) << "a plus inside stays; any script's digits";

    // The rows also fix the order of the checks: the name first, then the phone, then whether
    // there is a contact at all, then the e-mail. The first row has three bad inputs and must
    // report the name.
    const struct {
        const char* name;
        QString inputName, phone, email;
        // No value means the input is accepted. A phone without digits or a plus, such as "abc",
        // normalizes to empty and counts as not given, while a lone plus survives and is refused
        // as a number. Seven digits are too few and ten are enough.
        std::optional<QString> problem;
    } cases[] = {
        {"blank name wins", u"   "_s, u"abc"_s, u"x"_s, u"Nhập tên khách hàng"_s},
        {"seven digits", u"Lan"_s, u"0901234"_s, QString(), u"Số điện thoại không hợp lệ"_s},
        {"a lone plus", u"Lan"_s, u"+"_s, QString(), u"Số điện thoại không hợp lệ"_s},
        {"letters only, no e-mail", u"Lan"_s, u"abc"_s, u"  "_s, u"Nhập số điện thoại hoặc email"_s},
        {"no dot after @", u"Lan"_s, QString(), u"lan@tiembanh"_s, u"Email không hợp lệ"_s},
        {"domain starting with a dot", u"Lan"_s, QString(), u"lan@.vn"_s, u"Email không hợp lệ"_s},
        {"domain ending with a dot", u"Lan"_s, QString(), u"lan@tiembanh.vn."_s, u"Email không hợp lệ"_s},
        {"nothing before @", u"Lan"_s, QString(), u"@tiembanh.vn"_s, u"Email không hợp lệ"_s},
        {"two @", u"Lan"_s, QString(), u"lan@x@tiembanh.vn"_s, u"Email không hợp lệ"_s},
        {"space inside", u"Lan"_s, QString(), u"lan @tiembanh.vn"_s, u"Email không hợp lệ"_s},
        {"good phone, bad e-mail", u"Lan"_s, u"0901234567"_s, u"lan@"_s, u"Email không hợp lệ"_s},
        {"good phone alone", u"Lan"_s, u"0901234567"_s, QString(), std::nullopt},
        {"e-mail alone, trimmed", u"\tLan "_s, QString(), u" lan@tiembanh.vn\t"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fields go in raw, so the trimming seen in the last row has to happen inside
        // validate.
        EXPECT_EQ(NewCustomerInput::validate(c.inputName, c.phone, c.email), c.problem);
    }
}

TEST(OrderRules, OptionsOfferedAndShown)
{
    const OrderOptionDef pickupOnly{u"d"_s, u"k"_s, u"n"_s, u"text"_s, {}, false, {u"pickup"_s}, true};
    EXPECT_TRUE(pickupOnly.applies(OrderType::Pickup));
    EXPECT_FALSE(pickupOnly.applies(OrderType::DineIn));
    // With no order type chosen yet, a restricted option is still offered.
    EXPECT_TRUE(pickupOnly.applies(std::nullopt));
    OrderOptionDef inactive = pickupOnly;
    inactive.active = false;
    inactive.appliesTo.clear();
    // The inactive flag decides by itself: with no type given the active definition was accepted,
    // and this one is refused.
    EXPECT_FALSE(inactive.applies(std::nullopt));
    EXPECT_FALSE(inactive.applies(OrderType::Pickup));

    const struct {
        const char* name;
        const char* json;
        // Text that does not read as a date is shown as it came, and a number in a date field as
        // its digits. A date-time without a time gets 00:00, and null or an object gives an empty
        // text.
        QString shown;
    } cases[] = {
        {"date", R"({"key":"k","name":"n","type":"date","value":"2024-05-01"})", u"01/05/2024"_s},
        {"date of a full timestamp", R"({"key":"k","name":"n","type":"date","value":"2024-05-01T00:00:00.000Z"})",
         u"01/05/2024"_s},
        {"date that is no date", R"({"key":"k","name":"n","type":"date","value":"mai nhé"})", u"mai nhé"_s},
        {"date as a number", R"({"key":"k","name":"n","type":"date","value":20240501})", u"20240501"_s},
        {"date-time", R"({"key":"k","name":"n","type":"datetime","value":"2024-05-01T09:05"})", u"09:05 01/05/2024"_s},
        {"date-time of a date", R"({"key":"k","name":"n","type":"datetime","value":"2024-05-01"})",
         u"00:00 01/05/2024"_s},
        {"boolean", R"({"key":"k","name":"n","type":"boolean","value":true})", u"Có"_s},
        {"whole number", R"({"key":"k","name":"n","type":"number","value":2})", u"2"_s},
        {"fraction", R"({"key":"k","name":"n","type":"number","value":2.25})", u"2.25"_s},
        {"null value", R"({"key":"k","name":"n","value":null})", QString()},
        {"object value", R"({"key":"k","name":"n","value":{"a":1}})", QString()},
    };
    // The texts are wall-clock dates: the same in any zone.
    for (const char* zoneId : {"Asia/Ho_Chi_Minh", "America/Sao_Paulo"}) {
        // The zones lie on opposite sides of UTC. If "2024-05-01" were read as midnight UTC and
        // converted, São Paulo at UTC-3 would show 30/04/2024, a slip the Vietnamese zone at UTC+7
        // would hide.
        const QTimeZone zone(zoneId);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zoneId) + ": " + c.name);
            EXPECT_EQ(option(c.json).displayText(zone), c.shown);
        }
    }
    // A null value decodes, as in the table above; leaving the key out altogether is an error.
    EXPECT_THROW(option(R"({"key":"k","name":"n"})"), DecodingError) << "the value key must be present";
}

TEST(OrderRules, ExtraLineOfEachField)
{
    OrderDetail o;
    o.id = u"o1"_s;
    // Only the ends are trimmed; the spaces between the groups of digits stay in the expected
    // text.
    o.customerPhone = u" 0901 234 567 \n"_s;
    o.orderType = u"delivery"_s;
    // A text of nothing but spaces counts as no value, so the field yields no line.
    o.origin = u"  "_s;
    // Three lines of quantity 5 must read as 3 products: the field counts lines, not the 15 units.
    o.lineItems = {OrderDetail::Line{}, OrderDetail::Line{}, OrderDetail::Line{}};
    for (auto& line : o.lineItems)
        line.quantity = 5;
    o.discountAmount = 15000;
    o.paymentCode = u"PAY42"_s;
    o.shipping = ShippingInfo{};
    // The carrier is shown with its own spaces while the status text is trimmed, which is why the
    // expected text has two spaces before the dot.
    o.shipping->carrier = u" GHN "_s;
    o.shipping->statusText = u"  Đang giao \n"_s;
    o.note = std::nullopt;
    // Two options share the key "gift" and the first one wins. Its value false is a real value,
    // shown as "Không", and must not be mistaken for a missing one.
    o.options = {option(R"({"key":"gift","name":"Quà","type":"boolean","value":false})"),
                 option(R"({"key":"gift","name":"Quà","value":"second"})"),
                 option(R"({"key":"blank","name":"x","value":"   "})")};

    const struct {
        QString id;
        // No value means the list shows no line for the field. Ids must match exactly, so
        // "builtin:Phone" is as unknown as "builtin:unknown".
        std::optional<QString> text;
    } cases[] = {
        {u"builtin:phone"_s, u"0901 234 567"_s},
        {u"builtin:type"_s, u"Giao hàng"_s},
        {u"builtin:origin"_s, std::nullopt},
        {u"builtin:items"_s, u"3 sản phẩm"_s},
        {u"builtin:discount"_s, u"-15.000₫"_s},
        {u"builtin:payment"_s, u"Chưa thu tiền"_s},
        {u"builtin:paymentCode"_s, u"PAY42"_s},
        {u"builtin:shipping"_s, u" GHN  · Đang giao"_s},
        {u"builtin:note"_s, std::nullopt},
        {u"option:gift"_s, u"Không"_s},
        {u"option:blank"_s, std::nullopt},
        {u"option:absent"_s, std::nullopt},
        {u"builtin:unknown"_s, std::nullopt},
        {u"builtin:Phone"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(OrderListField::value(c.id, o), c.text);
    }

    OrderDetail other;
    // The raw order type is matched with its case, so the capital letter leaves it without a
    // title.
    other.orderType = u"Delivery"_s;
    other.shipping = ShippingInfo{};
    // Shipping exists but has neither a carrier nor a readable status, so a general label stands
    // in instead of an empty line.
    other.shipping->statusText = u"   "_s;
    EXPECT_EQ(OrderListField::value(u"builtin:type"_s, other), std::nullopt);
    EXPECT_EQ(OrderListField::value(u"builtin:items"_s, other), std::nullopt);
    EXPECT_EQ(OrderListField::value(u"builtin:discount"_s, other), std::nullopt);
    EXPECT_EQ(OrderListField::value(u"builtin:shipping"_s, other), u"Đơn vị giao hàng"_s);
    // An unpaid order normally reads "Chưa thu tiền", but once cancelled it has no payment line.
    other.status = u"cancelled"_s;
    EXPECT_EQ(OrderListField::value(u"builtin:payment"_s, other), std::nullopt);
    // Only the presence of the time matters here. A payment that was taken is shown even on a
    // cancelled order.
    other.paidAt = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(OrderListField::value(u"builtin:payment"_s, other), u"Đã thu tiền"_s);
}

TEST(OrderRules, FieldsSelectionsAndSorts)
{
    // The last member is the active flag: "old" is the inactive definition and must be missing
    // from the lists built below.
    const QList<OrderOptionDef> defs{{u"1"_s, u"time"_s, u"Giờ giao"_s, u"datetime"_s, {}, false, {}, true},
                                     {u"2"_s, u"old"_s, u"Cũ"_s, u"text"_s, {}, false, {}, false},
                                     {u"3"_s, u"table"_s, u"Bàn"_s, u"text"_s, {}, false, {}, true}};
    EXPECT_EQ(OrderListField::all({}), OrderListField::builtin());
    EXPECT_EQ(OrderListField::builtin().size(), 9);
    EXPECT_EQ(OrderSortField::all({}).size(), 15);
    const auto listFields = OrderListField::all(defs);
    // Nine built-in fields plus the two active definitions make 11. The assertion stops the test
    // here because the next lines index the list.
    ASSERT_EQ(listFields.size(), 11);
    EXPECT_EQ(listFields[9], (OrderListField{u"option:time"_s, u"Giờ giao"_s, true}));
    EXPECT_EQ(listFields[10].id, u"option:table"_s);
    const auto sortFields = OrderSortField::all(defs);
    EXPECT_EQ(sortFields.last(), (OrderSortField{u"option:table"_s, u"Bàn"_s, true}));

    EXPECT_EQ(OrderListField::toggled({u"a"_s}, u"b"_s), (QStringList{u"a"_s, u"b"_s}));
    // Two fields is the limit: a third is refused with no value, which a caller can tell from an
    // empty selection.
    EXPECT_EQ(OrderListField::toggled({u"a"_s, u"b"_s}, u"c"_s), std::nullopt);
    // Removing a field works at the limit too.
    EXPECT_EQ(OrderListField::toggled({u"a"_s, u"b"_s}, u"a"_s), (QStringList{u"b"_s}));
    // Too long a selection is cut to its first two, in the order they were chosen rather than the
    // order of the available fields.
    EXPECT_EQ(OrderListField::sanitized({u"builtin:note"_s, u"builtin:phone"_s, u"builtin:type"_s}, listFields),
              (QStringList{u"builtin:note"_s, u"builtin:phone"_s}));
    // Unknown ids are dropped before the cut. Cutting first would keep "option:old" and the phone,
    // and then leave the phone alone.
    EXPECT_EQ(OrderListField::sanitized({u"option:old"_s, u"builtin:phone"_s, u"option:table"_s}, listFields),
              (QStringList{u"builtin:phone"_s, u"option:table"_s}));

    const struct {
        std::optional<QString> text;
        // No value means the text does not read: a prefix other than asc or desc, no colon, or
        // nothing after it. The split is at the first colon, so "asc:option:time" keeps the field
        // "option:time" whole.
        std::optional<OrderSort> sort;
    } stored[] = {
        {u"asc:created_at"_s, OrderSort{u"created_at"_s, true}},
        {u"desc:"_s, std::nullopt},
        {u"up:total"_s, std::nullopt},
        {u"total"_s, std::nullopt},
        {u"asc:option:time"_s, OrderSort{u"option:time"_s, true}},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : stored) {
        SCOPED_TRACE(c.text.value_or(u"(none)"_s).toStdString());
        EXPECT_EQ(OrderSort::fromStored(c.text), c.sort);
        // A text that reads must also be written back unchanged, which keeps stored preferences
        // stable.
        if (c.sort) {
            EXPECT_EQ(c.sort->stored(), *c.text);
        }
    }
    EXPECT_EQ(OrderSort::defaultSort().stored(), u"desc:created_at"_s);

    OrderSort sort;
    // A newly chosen field starts in its own direction, and choosing it again flips it. The steps
    // run total ascending, total descending, created_at descending, created_at ascending.
    sort = sort.choosing(u"total"_s);
    EXPECT_EQ(sort, (OrderSort{u"total"_s, true}));
    sort = sort.choosing(u"total"_s);
    EXPECT_EQ(sort, (OrderSort{u"total"_s, false}));
    sort = sort.choosing(u"created_at"_s);
    EXPECT_EQ(sort, OrderSort::defaultSort());
    EXPECT_EQ(sort.choosing(u"created_at"_s), (OrderSort{u"created_at"_s, true}));

    EXPECT_EQ(OrderSortField::label(OrderSort::defaultSort(), sortFields), u"Thời gian tạo ↓"_s);
    EXPECT_EQ(OrderSortField::label({u"option:table"_s, true}, sortFields), u"Bàn ↑"_s);
    // For an unknown field the label borrows the title of the creation time but keeps the
    // requested direction, hence the upward arrow.
    EXPECT_EQ(OrderSortField::label({u"option:old"_s, true}, sortFields), u"Thời gian tạo ↑"_s);
    // Sanitizing, by contrast, replaces the whole sort, so the ascending direction is lost as
    // well.
    EXPECT_EQ(OrderSortField::sanitized({u"option:old"_s, true}, sortFields), OrderSort::defaultSort());
    EXPECT_EQ(OrderSortField::sanitized({u"option:table"_s, true}, sortFields), (OrderSort{u"option:table"_s, true}));
}

TEST(OrderRules, RangeStartsAtLocalMidnightOrCalendarDaysBack)
{
    // The trailing Z makes Qt::ISODate yield a UTC time, so the table holds absolute instants.
    const auto utc = [](const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); };
    const struct {
        const char* zone;
        const char* now;
        OrderRange range;
        // Ho Chi Minh City is at UTC+7, so 03:30Z on 10 May is 10:30 there and its midnight is
        // 17:00Z on 9 May. In the third row 18:00Z on 9 May is already 01:00 on 10 May locally, so
        // the start is the same although the UTC date differs.
        std::optional<QDateTime> start;
    } cases[] = {
        {"Asia/Ho_Chi_Minh", "2024-05-10T03:30:00Z", OrderRange::All, std::nullopt},
        {"Asia/Ho_Chi_Minh", "2024-05-10T03:30:00Z", OrderRange::Today, utc("2024-05-09T17:00:00Z")},
        {"Asia/Ho_Chi_Minh", "2024-05-09T18:00:00Z", OrderRange::Today, utc("2024-05-09T17:00:00Z")},
        {"Asia/Ho_Chi_Minh", "2024-05-10T03:30:00Z", OrderRange::Week, utc("2024-05-03T03:30:00Z")},
        {"Asia/Ho_Chi_Minh", "2024-05-10T03:30:00Z", OrderRange::Month, utc("2024-04-10T03:30:00Z")},
        // Across the spring change: the same wall-clock noon seven days back is an hour further in UTC.
        {"America/New_York", "2024-03-12T16:00:00Z", OrderRange::Week, utc("2024-03-05T17:00:00Z")},
        {"America/New_York", "2024-03-12T16:00:00Z", OrderRange::Today, utc("2024-03-12T04:00:00Z")},
        // 02:30 seven days back is inside the gap of the spring change: it lands just after it, at 03:30.
        {"America/New_York", "2024-03-17T06:30:00Z", OrderRange::Week, utc("2024-03-10T07:30:00Z")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.now);
        const auto start = orderRange::start(c.range, utc(c.now), QTimeZone(c.zone));
        // Presence is compared first, so a missing start fails here and the values below are read
        // only when both exist.
        EXPECT_EQ(start.has_value(), c.start.has_value());
        if (start && c.start) {
            // Comparing instants leaves the returned value free to carry another zone than the
            // expected UTC one.
            EXPECT_EQ(start->toMSecsSinceEpoch(), c.start->toMSecsSinceEpoch());
        }
    }
    EXPECT_EQ(orderRange::fromRaw(u"week"_s), OrderRange::Week);
    // Stored range names are matched with their case, like the order types below.
    EXPECT_EQ(orderRange::fromRaw(u"Week"_s), std::nullopt);
    EXPECT_EQ(orderRange::title(OrderRange::Month), u"30 ngày qua"_s);
    EXPECT_EQ(orderType::titleOf(u"delivery"_s), u"Giao hàng"_s);
    EXPECT_EQ(orderType::titleOf(u"DELIVERY"_s), std::nullopt);
    EXPECT_EQ(orderType::titleOf(std::nullopt), std::nullopt);
}

} // namespace
