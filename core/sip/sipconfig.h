#pragma once

#include <QString>

namespace marovelle {

// One PBX account. The password only ever enters digest answers: it is never traced or sent in clear.
struct SipConfig {
    QString domain;
    QString user;
    QString password;
    QString userAgent = QStringLiteral("Marovelle-iOS");
    // Seconds asked for by every REGISTER but the removal; also the fallback when a 200 grants no readable expiry.
    qint64 registerExpires = 300;
};

} // namespace marovelle
