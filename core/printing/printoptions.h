#pragma once

#include "foundation/json.h"

#include <QObject>
#include <QStringList>

namespace marovelle {

struct OrderDetail;

// The receipt options of a workspace. The defaults hold for a new value only: a stored one must carry every
// key.
struct PrintOptions {
    Q_GADGET
    // The switches of the settings screen, read by key (each set through the settings controller).
    Q_PROPERTY(bool hideHeader MEMBER hideHeader)
    Q_PROPERTY(bool hideDiscount MEMBER hideDiscount)
    Q_PROPERTY(bool orderNumberAtEnd MEMBER orderNumberAtEnd)
    Q_PROPERTY(bool printPaymentQr MEMBER printPaymentQr)
    Q_PROPERTY(bool useOrderTime MEMBER useOrderTime)
    Q_PROPERTY(bool autoPrintOnPaid MEMBER autoPrintOnPaid)

public:
    bool hideHeader = false;
    bool hideDiscount = false;
    bool orderNumberAtEnd = true;
    bool printPaymentQr = true;
    bool useOrderTime = true;
    QStringList hidePriceOrderTypes; // raw order types, compared exactly
    QStringList hidePriceOrigins;    // compared trimmed of blanks and without case
    bool autoPrintOnPaid = false;

    bool operator==(const PrintOptions&) const = default;

    // Whether the order's receipt carries no prices: its type is listed, or its trimmed, lower-cased origin
    // equals a listed one trimmed and lower-cased the same way.
    bool hidesPrices(const OrderDetail& order) const;

    static constexpr auto fields()
    {
        return std::tuple{json::field("hideHeader", &PrintOptions::hideHeader),
                          json::field("hideDiscount", &PrintOptions::hideDiscount),
                          json::field("orderNumberAtEnd", &PrintOptions::orderNumberAtEnd),
                          json::field("printPaymentQr", &PrintOptions::printPaymentQr),
                          json::field("useOrderTime", &PrintOptions::useOrderTime),
                          json::field("hidePriceOrderTypes", &PrintOptions::hidePriceOrderTypes),
                          json::field("hidePriceOrigins", &PrintOptions::hidePriceOrigins),
                          json::field("autoPrintOnPaid", &PrintOptions::autoPrintOnPaid)};
    }
};

} // namespace marovelle
