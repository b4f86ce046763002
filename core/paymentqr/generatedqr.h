#pragma once

#include "bankaccountinfo.h"

#include "orders/paymentqr.h"

#include <optional>

namespace marovelle {

// The reply of QR generation: the QR's fields at the top level (strict, as every PaymentQR) beside the
// account the service saved on the way, if any. A saved account that does not decode is left out; it never
// costs the QR.
struct GeneratedQR {
    PaymentQR qr;
    std::optional<BankAccountInfo> savedAccount;

    bool operator==(const GeneratedQR&) const = default;

    static GeneratedQR fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const; // decode only, never defined
};

// The body of QR generation. Only absent fields are left out: false, "" and [] go out as they are. The
// caller fills either the saved account's id or the four fields of a typed account, and either the orders
// or the amount.
struct GenerateQRRequest {
    std::optional<QString> accountId;
    std::optional<QString> bankBin;
    std::optional<QString> accountNo;
    std::optional<QString> accountName;
    std::optional<bool> save;
    std::optional<QList<QString>> orderIds;
    std::optional<double> amount;
    std::optional<QString> content;

    bool operator==(const GenerateQRRequest&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("accountId", &GenerateQRRequest::accountId),
                          json::field("bankBin", &GenerateQRRequest::bankBin),
                          json::field("accountNo", &GenerateQRRequest::accountNo),
                          json::field("accountName", &GenerateQRRequest::accountName),
                          json::field("save", &GenerateQRRequest::save),
                          json::field("orderIds", &GenerateQRRequest::orderIds),
                          json::field("amount", &GenerateQRRequest::amount),
                          json::field("content", &GenerateQRRequest::content)};
    }
};

} // namespace marovelle
