#pragma once

#include "pbxcredentials.h"

#include <QCoroTask>

namespace marovelle {

class APIClient;

// The PBX account endpoints; the replies hold the SIP password. Errors pass through unchanged.
namespace callsapi {

QCoro::Task<PbxCredentials> pbxCredentials(APIClient& client);
// Asks for a new SIP password and returns the account with it.
QCoro::Task<PbxCredentials> rotatePbxCredentials(APIClient& client);

} // namespace callsapi

} // namespace marovelle
