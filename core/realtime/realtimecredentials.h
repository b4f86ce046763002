#pragma once

#include "foundation/json.h"

#include <optional>

class QDebug;

namespace marovelle {

// The login for the realtime event gateway, handed out by the service under "im". Its keys are the
// gateway's own camel case ("userID", "wsAddr", "platformID") in every key style: they are written and
// matched exactly, so a snake-case encoder can never turn "userID" into "user_id". (Reading still goes through
// the usual key lookup, which also finds "ws_addr" and "expire_time_seconds".)
struct RealtimeCredentials {
    QString userId;
    QString token; // secret: never logged, never in a report
    QString wsAddr;
    qint64 platformId = 0;
    std::optional<qint64> expireTimeSeconds;

    bool operator==(const RealtimeCredentials&) const = default;

    static RealtimeCredentials fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const;
};

// Shows every field but the token.
QDebug operator<<(QDebug debug, const RealtimeCredentials& credentials);

} // namespace marovelle
