#pragma once

#include "foundation/json.h"

#include <optional>

class QDebug;

namespace marovelle {

// The signed-in user's SIP account on the shop's PBX for the selected workspace. An account that is disabled
// or lacks fields still decodes: whether it can register is the call engine's decision.
struct PbxCredentials {
    bool enabled = false;
    std::optional<QString> extension;
    std::optional<QString> sipUser;
    std::optional<QString> password; // secret: never logged, never in a report
    std::optional<QString> domain;
    std::optional<QString> wssUrl;
    std::optional<QList<QString>> stun;

    bool operator==(const PbxCredentials&) const = default;

    // Switched on, with a user, password, domain and WebSocket address of at least one character each (a
    // blank counts): what registering needs. The extension and the STUN list play no part.
    bool isUsable() const
    {
        const auto present = [](const std::optional<QString>& text) { return text && !text->isEmpty(); };
        return enabled && present(sipUser) && present(password) && present(domain) && present(wssUrl);
    }

    static constexpr auto fields()
    {
        return std::tuple{json::field("enabled", &PbxCredentials::enabled),
                          json::field("extension", &PbxCredentials::extension),
                          json::field("sipUser", &PbxCredentials::sipUser),
                          json::field("password", &PbxCredentials::password),
                          json::field("domain", &PbxCredentials::domain),
                          json::field("wssUrl", &PbxCredentials::wssUrl),
                          json::field("stun", &PbxCredentials::stun)};
    }
};

// Shows every field but the password, and only whether there is one.
QDebug operator<<(QDebug debug, const PbxCredentials& credentials);

} // namespace marovelle
