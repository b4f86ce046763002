#include "orderdetailrows.h"

#include "formatting/format.h"
#include "orders/orderstatus.h"
#include "orders/ordertype.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace marovelle::orderDetailRows {

namespace {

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
            QString text = u"+ "_s + topping.name;
            if (topping.price > 0)
                text += u" ("_s + Format::money(topping.price) + u')';
            toppings.append(text);
        }
        out.append(QVariantMap{
            {u"name"_s, line.productNameSnapshot},
            {u"quantity"_s, line.quantity},
            {u"amount"_s, Format::money(line.unitPriceSnapshot * line.quantity)},
            {u"toppings"_s, toppings},
        });
    }
    return out;
}

QVariantMap qr(const OrderDetail& order)
{
    if (!order.paymentQr)
        return {};
    const PaymentQR& qr = *order.paymentQr;
    return {
        {u"url"_s, qr.url},
        // An address that does not read is a failed image, not a picture forever on its way.
        {u"urlValid"_s, QUrl(qr.url, QUrl::StrictMode).isValid() && !QUrl(qr.url).host().isEmpty()},
        {u"bankName"_s, qr.bankName},
        {u"accountNo"_s, qr.accountNo},
        {u"accountName"_s, qr.accountName.value_or(QString())},
        {u"amount"_s, Format::money(qr.amount)},
        {u"content"_s, qr.content},
    };
}

QVariantMap shipping(const OrderDetail& order)
{
    if (!order.shipping)
        return {};
    const ShippingInfo& info = *order.shipping;
    QString unit = info.carrier;
    if (filled(info.service))
        unit += u" · "_s + *info.service;
    QString driver;
    if (filled(info.driverName)) {
        driver = *info.driverName;
        if (info.driverPhone)
            driver += u" · "_s + *info.driverPhone;
    }
    return {
        {u"unit"_s, unit},
        {u"state"_s, info.statusText.value_or(info.state)},
        {u"fee"_s, info.fee > 0 ? Format::money(info.fee) : QString()},
        {u"driver"_s, driver},
        {u"trackingUrl"_s, trackingAddress(info)},
    };
}

} // namespace

QVariantMap present(const OrderDetail& order, const QDateTime& now, const QTimeZone& zone)
{
    QString created;
    if (order.createdAt)
        created = Format::dayLabel(*order.createdAt, now, zone) + u' ' + Format::clock(*order.createdAt, zone);

    QVariantList options;
    for (const OrderOptionValue& option : order.options)
        options.append(QVariantMap{{u"key"_s, option.key}, {u"name"_s, option.name}, {u"value"_s, option.displayText(zone)}});

    const bool linked = filled(order.customerId);
    QString customerName;
    if (filled(order.customerName))
        customerName = *order.customerName;
    else
        customerName = linked ? u"Khách hàng"_s : u"Khách vãng lai"_s;

    const double subtotal = order.subtotal > 0 ? order.subtotal : order.total + order.discountAmount;
    return {
        {u"number"_s, order.orderNumber},
        {u"created"_s, created},
        {u"status"_s, order.status},
        {u"typeLabel"_s, orderType::titleOf(order.orderType).value_or(QString())},
        {u"origin"_s, order.origin.value_or(QString())},
        {u"hasInfoSection"_s, order.orderType.has_value() || filled(order.origin) || !order.options.isEmpty()},
        {u"options"_s, options},
        {u"customerId"_s, linked ? *order.customerId : QString()},
        {u"customerName"_s, customerName},
        {u"customerIsLink"_s, linked},
        {u"phone"_s, order.customerPhone.value_or(QString())},
        {u"lines"_s, lines(order)},
        {u"subtotal"_s, Format::money(subtotal)},
        {u"discount"_s, order.discountAmount > 0 ? u"-"_s + Format::money(order.discountAmount) : QString()},
        {u"total"_s, Format::money(order.total)},
        {u"note"_s, order.note.value_or(QString())},
        {u"paymentCode"_s, order.paymentCode.value_or(QString())},
        {u"qr"_s, qr(order)},
        {u"shipping"_s, shipping(order)},
    };
}

QString trackingAddress(const ShippingInfo& shipping)
{
    if (!shipping.trackingUrl)
        return {};
    const QUrl url(*shipping.trackingUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http"_L1 && scheme != "https"_L1))
        return {};
    return url.toString();
}

bool canShip(bool canManage, bool hasChannels, const OrderDetail& order)
{
    if (!canManage || !hasChannels || order.status == OrderStatus::cancelled.key)
        return false;
    return !order.shipping || !order.shipping->isActive();
}

std::optional<QString> suggestedAddress(const OrderDetail& order, const QTimeZone& zone)
{
    for (const OrderOptionValue& option : order.options) {
        const QString text = (option.key + u' ' + option.name).toLower();
        if (text.contains(u"địa chỉ"_s) || text.contains(u"dia_chi"_s) || text.contains(u"address"_s))
            return option.displayText(zone);
    }
    return std::nullopt;
}

} // namespace marovelle::orderDetailRows
