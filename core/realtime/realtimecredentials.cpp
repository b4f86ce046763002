/*
 * Reads and writes the gateway login as JSON under fixed key names, and prints it for logs with a
 * fixed word in place of the token. The expiry alone may be absent, and then stays unset.
 */
#include "realtimecredentials.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace marovelle {

RealtimeCredentials RealtimeCredentials::fromJson(json::ObjectReader& reader)
{
    RealtimeCredentials c;
    c.userId = reader.required<QString>("userID"_L1);
    c.token = reader.required<QString>("token"_L1);
    c.wsAddr = reader.required<QString>("wsAddr"_L1);
    c.platformId = reader.required<qint64>("platformID"_L1);
    c.expireTimeSeconds = reader.optional<qint64>("expireTimeSeconds"_L1);
    return c;
}

void RealtimeCredentials::toJson(QJsonObject& out, json::Keys) const
{
    out.insert("userID"_L1, userId);
    out.insert("token"_L1, token);
    out.insert("wsAddr"_L1, wsAddr);
    out.insert("platformID"_L1, platformId);
    // An unset expiry leaves the key out; an expiry of 0 is still written.
    if (expireTimeSeconds)
        out.insert("expireTimeSeconds"_L1, *expireTimeSeconds);
}

QDebug operator<<(QDebug debug, const RealtimeCredentials& c)
{
    // Puts the caller's spacing back on return, since nospace() below changes the stream.
    QDebugStateSaver saver(debug);
    debug.nospace() << "RealtimeCredentials(userID: " << c.userId << ", token: <redacted>, wsAddr: " << c.wsAddr
                    << ", platformID: " << c.platformId << ", expireTimeSeconds: ";
    if (c.expireTimeSeconds)
        debug << *c.expireTimeSeconds;
    else
        debug << "none";
    debug << ')';
    return debug;
}

} // namespace marovelle
