#pragma once

#include "foundation/json.h"

#include <QList>

#include <optional>

namespace marovelle {

// One courier's price for an order. Only "id" is required; the rest takes its default when missing, null or
// of another kind.
struct ShippingQuote {
    QString id;
    QString carrier = QStringLiteral("Đơn vị giao hàng");
    QString service;
    double fee = 0; // đồng
    QString eta;    // shown as the service wrote it

    bool operator==(const ShippingQuote&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &ShippingQuote::id), json::lenient("carrier", &ShippingQuote::carrier),
                          json::lenient("service", &ShippingQuote::service), json::lenient("fee", &ShippingQuote::fee),
                          json::lenient("eta", &ShippingQuote::eta)};
    }
};

// The reply to a quote request: the quotes in the service's order, a bad one left out with one warning.
struct ShippingQuoteResult {
    std::optional<QString> providerName;
    QList<ShippingQuote> quotes;

    bool operator==(const ShippingQuoteResult&) const = default;

    static ShippingQuoteResult fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const; // decode only, never defined
};

} // namespace marovelle
