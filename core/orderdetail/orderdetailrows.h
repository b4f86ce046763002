#pragma once

#include "orders/orderdetail.h"

#include <QDateTime>
#include <QTimeZone>
#include <QVariantMap>

namespace marovelle {

// The order detail's texts, worked out once per order so the screen only lays them out. Every value is
// plain text (names, notes and options come from outside and are never read as markup).
//   number, created ("" without a date), status, typeLabel ("" for a type outside the table), origin,
//   hasInfoSection, options [{key, name, value}], customerId, customerName (the link or row text),
//   customerIsLink, phone, lines [{name, quantity, amount, toppings [text]}], subtotal, discount ("" when
//   none), total, note, paymentCode, qr ({} or {url, urlValid, bankName, accountNo, accountName, amount, content}),
//   shipping ({} or {unit, state, fee, driver, trackingUrl}).
namespace orderDetailRows {

QVariantMap present(const OrderDetail& order, const QDateTime& now,
                    const QTimeZone& zone = QTimeZone::systemTimeZone());

// The tracking address when it is an http or https address, else "" (anything else is not offered).
QString trackingAddress(const ShippingInfo& shipping);

// Whether the order can be handed to a courier: the manage right, configured channels, not cancelled, and no
// shipment still under way (one that failed or was cancelled can be booked again).
bool canShip(bool canManage, bool hasChannels, const OrderDetail& order);

// The first option, in order, whose lower-cased "key name" holds "địa chỉ", then "dia_chi", then "address".
std::optional<QString> suggestedAddress(const OrderDetail& order, const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace orderDetailRows

} // namespace marovelle
