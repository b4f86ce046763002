#pragma once

#include "realtimecredentials.h"

#include <QCoroTask>
#include <QString>

namespace marovelle {

class APIClient;

namespace realtimeapi {

// The gateway login for this platform; the reply's token is a secret. Errors pass through unchanged.
QCoro::Task<RealtimeCredentials> credentials(APIClient& client, QString platform);

} // namespace realtimeapi

} // namespace marovelle
