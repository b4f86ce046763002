#pragma once

#include "foundation/json.h"

namespace marovelle {

// A bank the service makes transfer QR codes for. Strict: one bank without its three texts fails the list.
// (Not the bank of a transfer notice in a chat message.)
struct Bank {
    QString bin; // the bank's code; a typed account names its bank by it
    QString shortName;
    QString name;

    bool operator==(const Bank&) const = default;

    // "VCB - Ngân hàng TMCP Ngoại thương Việt Nam", as the bank picker shows it.
    QString title() const { return shortName + QStringLiteral(" - ") + name; }

    static constexpr auto fields()
    {
        return std::tuple{json::field("bin", &Bank::bin), json::field("short", &Bank::shortName),
                          json::field("name", &Bank::name)};
    }
};

} // namespace marovelle
