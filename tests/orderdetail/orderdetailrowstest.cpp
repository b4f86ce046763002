// What the order detail shows of an order, and the rules it decides by: the ship action, the suggested
// address, the tracking link. Also that two copies of an order are equal only when every field is, which
// ends the exchange between the detail and its payment section.
#include "orderdetail/orderdetailrows.h"
#include "orders/orderstatus.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// A line holding only what the rows are built from here. The unit price excludes toppings, which
// are carried separately.
OrderDetail::Line line(const QString& name, double price, int quantity, QList<Topping> toppings = {})
{
    OrderDetail::Line l;
    l.productNameSnapshot = name;
    l.unitPriceSnapshot = price;
    l.quantity = quantity;
    l.toppingSelections = std::move(toppings);
    return l;
}

// With a price of 0 the row shows the bare name, as in "+ Pate"; with 5000 it adds the price in
// brackets.
Topping topping(const QString& id, const QString& name, double price)
{
    Topping t;
    t.id = id;
    t.name = name;
    t.price = price;
    return t;
}

// Key and name are separate because the address search can match on either. The text is wrapped
// twice, as a custom field value inside an option value.
OrderOptionValue option(const QString& key, const QString& name, const QString& text)
{
    OrderOptionValue o;
    o.key = key;
    o.name = name;
    o.value = OptionValue{CustomFieldValue::text(text)};
    return o;
}

// Sets just the carrier and the state. The other fields keep their defaults, so each case adds the
// single one it is about.
ShippingInfo shipment(const QString& state)
{
    ShippingInfo s;
    s.carrier = u"Ahamove"_s;
    s.state = state;
    return s;
}

// A fixed moment in UTC, so the results depend neither on the clock nor on the machine's time
// zone.
const QDateTime now = QDateTime(QDate(2026, 12, 17), QTime(10, 0), QTimeZone::utc());

// A record's field by name, as the screen reads it.
QVariant field(const QVariant& record, const QString& name)
{
    // A value whose type has no meta-object, or that lacks the named property, gives an invalid
    // QVariant. That equals none of the strings or booleans the cases expect, so a mistyped key
    // fails instead of passing as empty.
    const QMetaObject* meta = record.metaType().metaObject();
    const int index = meta ? meta->indexOfProperty(name.toUtf8().constData()) : -1;
    return index < 0 ? QVariant() : meta->property(index).readOnGadget(record.constData());
}

} // namespace

// The line amount is 25000 × 3 = 75000: the 5000 for the topping appears in the topping's text and
// is not added. With no subtotal given, the subtotal is worked out as 90000 + 10000 = 100000.
TEST(OrderDetailRows, LinesToppingsAndTotals)
{
    OrderDetail order;
    order.id = u"o-1"_s;
    order.lineItems = {line(u"Bánh mì"_s, 25000, 3, {topping(u"t1"_s, u"Pate"_s, 0), topping(u"t2"_s, u"Trứng"_s, 5000)})};
    order.total = 90000;
    order.discountAmount = 10000;
    const OrderDetailRows rows = orderDetailRows::present(order, now, QTimeZone::utc());

    // The rows travel as QVariants. If the list were empty, value(0) would give a default row and
    // the checks below would fail without a crash.
    const OrderDetailLineRow first = rows.lines.value(0).value<OrderDetailLineRow>();
    EXPECT_EQ(first.name, u"Bánh mì"_s);
    EXPECT_EQ(first.quantity, 3);
    EXPECT_EQ(first.amount, u"75.000₫"_s);
    EXPECT_EQ(first.toppings, (QStringList{u"+ Pate"_s, u"+ Trứng (5.000₫)"_s}));
    EXPECT_EQ(rows.subtotal, u"100.000₫"_s) << "subtotal 0: total plus discount";
    EXPECT_EQ(rows.discount, u"-10.000₫"_s);
    EXPECT_EQ(rows.total, u"90.000₫"_s);

    // A discount of 0 gives an empty text and not "-0₫". A subtotal that is present is shown as it
    // stands: 120000 here, though the total is still 90000.
    order.discountAmount = 0;
    order.subtotal = 120000;
    const OrderDetailRows plain = orderDetailRows::present(order, now, QTimeZone::utc());
    EXPECT_EQ(plain.discount, QString());
    EXPECT_EQ(plain.subtotal, u"120.000₫"_s);
}

// Each case makes a small change to a bare order and reads one property of the result. Several
// turn on the difference between an optional that is unset and one that holds an empty text: an
// empty customer id makes no link, and an empty origin opens no section.
TEST(OrderDetailRows, CustomerTypeAndShipmentRows)
{
    struct Case {
        const char* name;
        std::function<void(OrderDetail&)> change;
        // A property name, or two joined by a dot when the value sits inside the shipment record.
        const char* key;
        QVariant expected;
    };
    // For the shipment state, a status text that is set wins even when empty, and the raw state
    // shows only without one. A fee of -5 gives no text. The https link comes through unchanged,
    // while the file and javascript links are blanked.
    const Case cases[] = {
        {"linked, no name", [](OrderDetail& o) { o.customerId = u"c-1"_s; }, "customerName", u"Khách hàng"_s},
        {"linked", [](OrderDetail& o) { o.customerId = u"c-1"_s; }, "customerIsLink", true},
        {"walk-in", [](OrderDetail&) {}, "customerName", u"Khách vãng lai"_s},
        {"empty id is no link", [](OrderDetail& o) { o.customerId = QString(); }, "customerIsLink", false},
        {"named", [](OrderDetail& o) { o.customerName = u"Chị Lan"_s; }, "customerName", u"Chị Lan"_s},
        {"pickup", [](OrderDetail& o) { o.orderType = u"pickup"_s; }, "typeLabel", u"Đến lấy"_s},
        {"pickup alone opens the section", [](OrderDetail& o) { o.orderType = u"pickup"_s; }, "hasInfoSection", true},
        {"unknown type: section, no row", [](OrderDetail& o) { o.orderType = u"boat"_s; }, "typeLabel", QString()},
        {"nothing: no section", [](OrderDetail& o) { o.origin = QString(); }, "hasInfoSection", false},
        {"no date", [](OrderDetail&) {}, "created", QString()},
        {"carrier and service",
         [](OrderDetail& o) { o.shipping = shipment(u"created"_s); o.shipping->service = u"Bike"_s; }, "shipping.unit",
         u"Ahamove · Bike"_s},
        {"empty service", [](OrderDetail& o) { o.shipping = shipment(u"created"_s); o.shipping->service = QString(); },
         "shipping.unit", u"Ahamove"_s},
        {"raw state", [](OrderDetail& o) { o.shipping = shipment(u"created"_s); }, "shipping.state", u"created"_s},
        {"state text, even empty", [](OrderDetail& o) { o.shipping = shipment(u"created"_s); o.shipping->statusText = QString(); },
         "shipping.state", QString()},
        {"no fee", [](OrderDetail& o) { o.shipping = shipment(u"created"_s); o.shipping->fee = -5; }, "shipping.fee", QString()},
        {"fee", [](OrderDetail& o) { o.shipping = shipment(u"created"_s); o.shipping->fee = 22000; }, "shipping.fee",
         u"22.000₫"_s},
        {"driver without phone", [](OrderDetail& o) { o.shipping = shipment(u"created"_s); o.shipping->driverName = u"Tú"_s; },
         "shipping.driver", u"Tú"_s},
        {"https tracking",
         [](OrderDetail& o) { o.shipping = shipment(u"created"_s); o.shipping->trackingUrl = u"https://t.vn/a?b=1"_s; },
         "shipping.trackingUrl", u"https://t.vn/a?b=1"_s},
        {"file tracking hidden",
         [](OrderDetail& o) { o.shipping = shipment(u"created"_s); o.shipping->trackingUrl = u"file:///etc/passwd"_s; },
         "shipping.trackingUrl", QString()},
        {"script tracking hidden",
         [](OrderDetail& o) { o.shipping = shipment(u"created"_s); o.shipping->trackingUrl = u"javascript:alert(1)"_s; },
         "shipping.trackingUrl", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderDetail order;
        order.id = u"o-1"_s;
        c.change(order);
        // Wrapped in a QVariant so that field() can look properties up by name, the same way for
        // the rows and for the shipment inside them.
        const QVariant rows = QVariant::fromValue(orderDetailRows::present(order, now, QTimeZone::utc()));
        const QStringList path = QString::fromUtf8(c.key).split(u'.');
        // "shipping.unit" splits into two parts, so the shipment record is read first and then its
        // unit; "customerName" is one part and is read directly from the rows.
        const QVariant value = path.size() == 2 ? field(field(rows, path[0]), path[1]) : field(rows, path[0]);
        EXPECT_EQ(value, c.expected) << value.toString().toStdString();
    }
}

// Shipping needs the right, at least one channel, an order that is not cancelled, and either no
// shipment or one that has failed or been cancelled.
TEST(OrderDetailRows, CanShip)
{
    struct Case {
        const char* name;
        bool manage;
        bool channels;
        QString status;
        std::optional<QString> shipmentState;
        bool expected;
    };
    // The row "no shipment" is the plain yes. Each refusing row differs from it in one input, so a
    // failure points to the rule that broke.
    const Case cases[] = {
        {"no right", false, true, u"pending"_s, std::nullopt, false},
        {"no channels", true, false, u"pending"_s, std::nullopt, false},
        {"cancelled order", true, true, OrderStatus::cancelled.key, std::nullopt, false},
        {"no shipment", true, true, u"pending"_s, std::nullopt, true},
        {"active shipment", true, true, u"pending"_s, u"delivering"_s, false},
        {"failed shipment", true, true, u"pending"_s, u"failed"_s, true},
        {"cancelled shipment", true, true, u"pending"_s, u"cancelled"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderDetail order;
        order.status = c.status;
        // Without a state the order keeps no shipment at all, which is a different case from a
        // shipment in some state.
        if (c.shipmentState)
            order.shipping = shipment(*c.shipmentState);
        EXPECT_EQ(orderDetailRows::canShip(c.manage, c.channels, order), c.expected);
    }
}

// An option counts as an address by its key or by its name, and the first match in the order's own
// sequence is taken. No match gives nullopt, which differs from a match whose value is empty.
TEST(OrderDetailRows, SuggestedAddressIsTheFirstAddressLikeOption)
{
    OrderDetail order;
    EXPECT_EQ(orderDetailRows::suggestedAddress(order), std::nullopt);
    // "size" does not match. "Address" matches by name and "dia_chi" by key, and "Address" comes
    // first, so the answer is "second".
    order.options = {option(u"size"_s, u"Cỡ"_s, u"L"_s), option(u"x"_s, u"Address"_s, u"second"_s),
                     option(u"dia_chi"_s, u"Nơi nhận"_s, u"third"_s)};
    EXPECT_EQ(orderDetailRows::suggestedAddress(order), u"second"_s) << "option order decides, not the needle";
    order.options = {option(u"dia_chi"_s, u"Nơi nhận"_s, u"first"_s), option(u"x"_s, u"Address"_s, u"second"_s)};
    EXPECT_EQ(orderDetailRows::suggestedAddress(order), u"first"_s);
    // Matches in capitals, with Vietnamese marks and with a further word after it, so neither case
    // nor an exact name is required.
    order.options = {option(u"x"_s, u"ĐỊA CHỈ giao"_s, QString())};
    EXPECT_EQ(orderDetailRows::suggestedAddress(order), QString()) << "an empty value still counts";
}

// Starts from one base order and changes a single field at a time, each to a value other than its
// default. A field added to the order needs its own entry here, or a comparison that overlooks it
// would go unnoticed.
TEST(OrderDetailRows, OrdersAreEqualOnlyWhenEveryFieldIs)
{
    OrderDetail base;
    base.id = u"o-1"_s;
    // The payment QR entry sets an empty record where the base has none: being present is already
    // a difference, whatever the content.
    const std::function<void(OrderDetail&)> changes[] = {
        [](OrderDetail& o) { o.orderNumber = u"9"_s; },
        [](OrderDetail& o) { o.status = u"done"_s; },
        [](OrderDetail& o) { o.lineItems = {line(u"A"_s, 1, 1)}; },
        [](OrderDetail& o) { o.discountAmount = 1; },
        [](OrderDetail& o) { o.total = 1; },
        [](OrderDetail& o) { o.note = u"n"_s; },
        [](OrderDetail& o) { o.conversationId = u"c"_s; },
        [](OrderDetail& o) { o.customerName = u"n"_s; },
        [](OrderDetail& o) { o.customerPhone = u"p"_s; },
        [](OrderDetail& o) { o.subtotal = 1; },
        [](OrderDetail& o) { o.createdAt = now; },
        [](OrderDetail& o) { o.orderType = u"pickup"_s; },
        [](OrderDetail& o) { o.options = {option(u"k"_s, u"n"_s, u"v"_s)}; },
        [](OrderDetail& o) { o.paymentCode = u"PAY"_s; },
        [](OrderDetail& o) { o.paymentQr = PaymentQR{}; },
        [](OrderDetail& o) { o.chatConversationId = u"c"_s; },
        [](OrderDetail& o) { o.origin = u"Zalo"_s; },
        [](OrderDetail& o) { o.paidAt = now; },
        [](OrderDetail& o) { o.shipping = shipment(u"created"_s); },
        [](OrderDetail& o) { o.customerId = u"c"_s; },
    };
    // The changes have no names, so the trace prints their position counted from 0; a failure at
    // 3, for example, is the discount amount.
    int index = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(index++);
        // Copied from the base on each turn, so changes do not pile up and hide a field that is
        // not compared.
        OrderDetail changed = base;
        change(changed);
        EXPECT_NE(changed, base);
    }
}
