#pragma once

#include "foundation/json.h"

#include <QHashFunctions>
#include <QList>

#include <optional>

namespace marovelle {

// One step of a workspace's order workflow. The six built-ins stand in until the workspace's own list is
// known (see OrderStatusCatalog). Only "key" is required; the colour travels as "color".
struct OrderStatus {
    QString key;
    QString name; // the Vietnamese title; the key when the service sends none
    std::optional<QString> colorHex;
    bool system = false;
    bool initial = false;

    bool operator==(const OrderStatus&) const = default;

    static const OrderStatus pending;
    static const OrderStatus paid;
    static const OrderStatus confirmed;
    static const OrderStatus preparing;
    static const OrderStatus completed;
    static const OrderStatus cancelled;
    // The six built-ins, in workflow order.
    static const QList<OrderStatus>& defaults();

    // The built-in title of a key, else the key itself; never asks a catalog.
    static QString title(const QString& key);

    static OrderStatus fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const; // decode only, never defined
};

size_t qHash(const OrderStatus& status, size_t seed = 0) noexcept;

} // namespace marovelle
