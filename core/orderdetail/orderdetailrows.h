#pragma once

#include "orders/orderdetail.h"

#include <QDateTime>
#include <QTimeZone>
#include <QObject>
#include <QStringList>
#include <QVariantList>

namespace marovelle {

// One product line of the order detail: name, quantity, the line's amount, and a text per topping.
struct OrderDetailLineRow {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int quantity MEMBER quantity)
    Q_PROPERTY(QString amount MEMBER amount)
    Q_PROPERTY(QStringList toppings MEMBER toppings)

public:
    QString name;
    int quantity = 0;
    QString amount;
    QStringList toppings;
};

// One option recorded on the order, its value as text.
struct OrderDetailOptionRow {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString value MEMBER value)

public:
    QString key;
    QString name;
    QString value;
};

// The order's transfer QR, all empty without one; an address that does not read is a failed image, not a
// picture forever on its way.
struct OrderDetailQRRow {
    Q_GADGET
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(bool urlValid MEMBER urlValid)
    Q_PROPERTY(QString bankName MEMBER bankName)
    Q_PROPERTY(QString accountNo MEMBER accountNo)
    Q_PROPERTY(QString accountName MEMBER accountName)
    Q_PROPERTY(QString amount MEMBER amount)
    Q_PROPERTY(QString content MEMBER content)

public:
    QString url;
    bool urlValid = false;
    QString bankName;
    QString accountNo;
    QString accountName;
    QString amount;
    QString content;

    bool operator==(const OrderDetailQRRow&) const = default;
};

// The order's shipment, all empty without one (shown false).
struct OrderDetailShippingRow {
    Q_GADGET
    Q_PROPERTY(bool shown MEMBER shown)
    // The carrier, and its service after " · ".
    Q_PROPERTY(QString unit MEMBER unit)
    Q_PROPERTY(QString state MEMBER state)
    Q_PROPERTY(QString fee MEMBER fee)
    Q_PROPERTY(QString driver MEMBER driver)
    // Only an http or https address.
    Q_PROPERTY(QString trackingUrl MEMBER trackingUrl)

public:
    bool shown = false;
    QString unit;
    QString state;
    QString fee;
    QString driver;
    QString trackingUrl;

    bool operator==(const OrderDetailShippingRow&) const = default;
};

// The order detail's texts, worked out once per order so the screen only lays them out. Every value is
// plain text (names, notes and options come from outside and are never read as markup).
struct OrderDetailRows {
    Q_GADGET
    Q_PROPERTY(QString number MEMBER number)
    // "" without a date.
    Q_PROPERTY(QString created MEMBER created)
    Q_PROPERTY(QString status MEMBER status)
    // "" for a type outside the table.
    Q_PROPERTY(QString typeLabel MEMBER typeLabel)
    Q_PROPERTY(QString origin MEMBER origin)
    Q_PROPERTY(bool hasInfoSection MEMBER hasInfoSection)
    // OrderDetailOptionRow values.
    Q_PROPERTY(QVariantList options MEMBER options)
    Q_PROPERTY(QString customerId MEMBER customerId)
    // The link or row text.
    Q_PROPERTY(QString customerName MEMBER customerName)
    Q_PROPERTY(bool customerIsLink MEMBER customerIsLink)
    Q_PROPERTY(QString phone MEMBER phone)
    // OrderDetailLineRow values.
    Q_PROPERTY(QVariantList lines MEMBER lines)
    Q_PROPERTY(QString subtotal MEMBER subtotal)
    // "" when none.
    Q_PROPERTY(QString discount MEMBER discount)
    Q_PROPERTY(QString total MEMBER total)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QString paymentCode MEMBER paymentCode)
    Q_PROPERTY(marovelle::OrderDetailQRRow qr MEMBER qr)
    Q_PROPERTY(marovelle::OrderDetailShippingRow shipping MEMBER shipping)

public:
    QString number;
    QString created;
    QString status;
    QString typeLabel;
    QString origin;
    bool hasInfoSection = false;
    QVariantList options;
    QString customerId;
    QString customerName;
    bool customerIsLink = false;
    QString phone;
    QVariantList lines;
    QString subtotal;
    QString discount;
    QString total;
    QString note;
    QString paymentCode;
    OrderDetailQRRow qr;
    OrderDetailShippingRow shipping;
};

namespace orderDetailRows {

OrderDetailRows present(const OrderDetail& order, const QDateTime& now,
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
