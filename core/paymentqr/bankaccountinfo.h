#pragma once

#include "foundation/json.h"

#include <optional>

namespace marovelle {

// One of the shop's saved receiving accounts. Only the text id is required (an account without one fails the
// whole list); every other field takes its default when missing, null or mistyped. An empty bank name that
// the service sends stays empty.
struct BankAccountInfo {
    QString id;
    QString bankBin;
    QString bankName = QStringLiteral("Ngân hàng");
    QString accountNo;
    std::optional<QString> accountName; // the holder
    std::optional<QString> label;       // the shop's own name for the account
    bool isDefault = false;

    bool operator==(const BankAccountInfo&) const = default;

    // "Vietcombank · 0123456789"; ends in " · " without an account number.
    QString title() const;
    // The holder and the label that are not empty, joined by " · "; untrimmed.
    QString subtitle() const;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &BankAccountInfo::id),
                          json::lenient("bankBin", &BankAccountInfo::bankBin),
                          json::lenient("bankName", &BankAccountInfo::bankName),
                          json::lenient("accountNo", &BankAccountInfo::accountNo),
                          json::lenient("accountName", &BankAccountInfo::accountName),
                          json::lenient("label", &BankAccountInfo::label),
                          json::lenient("isDefault", &BankAccountInfo::isDefault)};
    }
};

} // namespace marovelle
