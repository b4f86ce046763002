#pragma once

#include "foundation/json.h"

#include <optional>

namespace marovelle {

// A bank-transfer QR the service made for an order. Strict: inside an order a QR that fails leaves the
// order without one.
struct PaymentQR {
    QString url; // the QR image
    double amount = 0;
    QString content; // what the payer must write as the transfer content
    QString bankName;
    QString accountNo;
    std::optional<QString> accountName;

    bool operator==(const PaymentQR&) const = default;

    // The lines sent into the chat after the QR image; empty parts leave no line behind.
    QString transferText() const;

    static constexpr auto fields()
    {
        return std::tuple{json::field("url", &PaymentQR::url),
                          json::field("amount", &PaymentQR::amount),
                          json::field("content", &PaymentQR::content),
                          json::field("bankName", &PaymentQR::bankName),
                          json::field("accountNo", &PaymentQR::accountNo),
                          json::field("accountName", &PaymentQR::accountName)};
    }
};

} // namespace marovelle
