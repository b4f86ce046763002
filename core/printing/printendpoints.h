#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace marovelle {

class APIClient;

// The remote-print calls over the one API client, 20 s each, JSON bodies with snake-case keys; the reply
// must be an object (PrintAck) and is discarded. Errors pass through unchanged. The client must outlive the
// call.
namespace printapi {

// PUT /print/devices: this device exists and does (or does not) take jobs.
QCoro::Task<> registerPrintDevice(APIClient& client, QString deviceId, QString name, QString platform, bool enabled,
                                  QString appVersion);
// POST /print/jobs/{id}/claim: the job is this device's to print only when this succeeds.
QCoro::Task<> claimPrintJob(APIClient& client, QString id, QString deviceId);
// POST /print/jobs/{id}/result: the outcome of a claimed job; "error" only when there is one.
QCoro::Task<> finishPrintJob(APIClient& client, QString id, QString deviceId, bool ok, std::optional<QString> error);

} // namespace printapi

} // namespace marovelle
