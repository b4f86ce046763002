#pragma once

#include "foundation/json.h"

#include <QHashFunctions>

#include <optional>

namespace marovelle {

// The courier shipment of an order. Every key is read on its own and a bad one takes its default, so an
// order never loses its shipment (or fails) over one odd value; only a value that is no object fails.
struct ShippingInfo {
    std::optional<QString> provider;
    QString carrier = QStringLiteral("Đơn vị giao hàng"); // the courier, shown as the shipment's unit
    std::optional<QString> service;
    double fee = 0;
    QString state = QStringLiteral("created"); // "created", "delivering", "failed", "cancelled", ...
    std::optional<QString> statusText;
    std::optional<QString> externalId;
    std::optional<QString> trackingUrl;
    std::optional<QString> driverName;
    std::optional<QString> driverPhone;
    std::optional<QString> channelId; // the configured channel that booked it; needed to cancel

    bool operator==(const ShippingInfo&) const = default;

    bool isActive() const;
    bool canCancel() const;

    static constexpr auto fields()
    {
        return std::tuple{json::lenient("provider", &ShippingInfo::provider),
                          json::lenient("carrier", &ShippingInfo::carrier),
                          json::lenient("service", &ShippingInfo::service),
                          json::lenient("fee", &ShippingInfo::fee),
                          json::lenient("state", &ShippingInfo::state),
                          json::lenient("statusText", &ShippingInfo::statusText),
                          json::lenient("externalId", &ShippingInfo::externalId),
                          json::lenient("trackingUrl", &ShippingInfo::trackingUrl),
                          json::lenient("driverName", &ShippingInfo::driverName),
                          json::lenient("driverPhone", &ShippingInfo::driverPhone),
                          json::lenient("channelId", &ShippingInfo::channelId)};
    }
};

size_t qHash(const ShippingInfo& info, size_t seed = 0) noexcept;

} // namespace marovelle
