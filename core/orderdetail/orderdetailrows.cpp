/*
 * Turns an order into the texts its screen shows, without changing the order or calling a service.
 * present() fills one OrderDetailRows, with helpers for the product lines, the QR and the
 * shipment; a missing QR or shipment gives a default row. The time and zone come in as arguments,
 * so the same order, time and zone give the same day label. trackingAddress(), canShip() and
 * suggestedAddress() stand apart because the controller asks them directly too.
 */
#include "orderdetailrows.h"

#include "formatting/format.h"
#include "orders/orderstatus.h"
#include "orders/ordertype.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace marovelle::orderDetailRows {

namespace {

// An optional that holds an empty text counts as missing.
bool filled(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

QVariantList lines(const OrderDetail& order)
{
    QVariantList out;
    for (const OrderDetail::Line& line : order.lineItems) {
        QStringList toppings;
        for (const Topping& topping : line.toppingSelections) {
            // A topping with a price reads "+ name (price)", a free one just "+ name".
            QString text = u"+ "_s + topping.name;
            if (topping.price > 0)
                text += u" ("_s + Format::money(topping.price) + u')';
            toppings.append(text);
        }
        // The amount is unit price times quantity: 2 at 30000 give 60000. Topping prices are shown
        // but not added here.
        out.append(QVariant::fromValue(OrderDetailLineRow{line.productNameSnapshot, line.quantity,
                                                          Format::money(line.unitPriceSnapshot * line.quantity),
                                                          toppings}));
    }
    return out;
}

OrderDetailQRRow qr(const OrderDetail& order)
{
    if (!order.paymentQr)
        return {};
    const PaymentQR& qr = *order.paymentQr;
    // Both tests are needed for urlValid: a bare word such as "abc" parses as a valid relative
    // URL, and just its empty host tells that it cannot be fetched.
    return {qr.url,
            QUrl(qr.url, QUrl::StrictMode).isValid() && !QUrl(qr.url).host().isEmpty(),
            qr.bankName,
            qr.accountNo,
            qr.accountName.value_or(QString()),
            Format::money(qr.amount),
            qr.content};
}

OrderDetailShippingRow shipping(const OrderDetail& order)
{
    if (!order.shipping)
        return {};
    const ShippingInfo& info = *order.shipping;
    QString unit = info.carrier;
    if (filled(info.service))
        unit += u" · "_s + *info.service;
    // A phone without a driver's name is not shown.
    QString driver;
    if (filled(info.driverName)) {
        driver = *info.driverName;
        if (info.driverPhone)
            driver += u" · "_s + *info.driverPhone;
    }
    // The raw state stands in when statusText is absent, and a fee of 0 becomes an empty text
    // instead of a zero amount.
    return {true, unit, info.statusText.value_or(info.state), info.fee > 0 ? Format::money(info.fee) : QString(),
            driver, trackingAddress(info)};
}

} // namespace

OrderDetailRows present(const OrderDetail& order, const QDateTime& now, const QTimeZone& zone)
{
    OrderDetailRows rows;
    rows.number = order.orderNumber;
    if (order.createdAt)
        rows.created = Format::dayLabel(*order.createdAt, now, zone) + u' ' + Format::clock(*order.createdAt, zone);
    rows.status = order.status;
    rows.typeLabel = orderType::titleOf(order.orderType).value_or(QString());
    rows.origin = order.origin.value_or(QString());
    // Looks at orderType itself, not typeLabel, so a type outside the table still opens the
    // section with an empty label.
    rows.hasInfoSection = order.orderType.has_value() || filled(order.origin) || !order.options.isEmpty();
    for (const OrderOptionValue& option : order.options)
        rows.options.append(QVariant::fromValue(OrderDetailOptionRow{option.key, option.name, option.displayText(zone)}));

    // The link depends on the id alone. A named customer without an id keeps the name but is no
    // link, and one with an id but no name gets the general customer text.
    const bool linked = filled(order.customerId);
    rows.customerId = linked ? *order.customerId : QString();
    if (filled(order.customerName))
        rows.customerName = *order.customerName;
    else
        rows.customerName = linked ? u"Khách hàng"_s : u"Khách vãng lai"_s;
    rows.customerIsLink = linked;
    rows.phone = order.customerPhone.value_or(QString());
    rows.lines = lines(order);

    // An order without a positive subtotal gets it back from the other two: total 90000 and
    // discount 10000 give 100000.
    const double subtotal = order.subtotal > 0 ? order.subtotal : order.total + order.discountAmount;
    rows.subtotal = Format::money(subtotal);
    rows.discount = order.discountAmount > 0 ? u"-"_s + Format::money(order.discountAmount) : QString();
    rows.total = Format::money(order.total);
    rows.note = order.note.value_or(QString());
    rows.paymentCode = order.paymentCode.value_or(QString());
    rows.qr = qr(order);
    rows.shipping = shipping(order);
    return rows;
}

QString trackingAddress(const ShippingInfo& shipping)
{
    if (!shipping.trackingUrl)
        return {};
    const QUrl url(*shipping.trackingUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Text without a scheme has an empty one and is refused here along with other schemes.
    // openTracking() relies on the empty result to open nothing.
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http"_L1 && scheme != "https"_L1))
        return {};
    return url.toString();
}

bool canShip(bool canManage, bool hasChannels, const OrderDetail& order)
{
    if (!canManage || !hasChannels || order.status == OrderStatus::cancelled.key)
        return false;
    // A shipment blocks a new booking just while it is active.
    return !order.shipping || !order.shipping->isActive();
}

std::optional<QString> suggestedAddress(const OrderDetail& order, const QTimeZone& zone)
{
    for (const OrderOptionValue& option : order.options) {
        // Key and name are searched together in lower case, so a key "SHIP_ADDRESS" matches
        // "address". An earlier option wins over a later one, whichever of the three words it
        // holds.
        const QString text = (option.key + u' ' + option.name).toLower();
        if (text.contains(u"địa chỉ"_s) || text.contains(u"dia_chi"_s) || text.contains(u"address"_s))
            return option.displayText(zone);
    }
    return std::nullopt;
}

} // namespace marovelle::orderDetailRows
