#pragma once

#include "foundation/json.h"

#include <QCoroTask>
#include <QString>

namespace marovelle {

class APIClient;

// What the service did with a test notification.
struct PushTestResult {
    qint64 total = 0;
    qint64 sent = 0; // devices the test notification went to
    bool operator==(const PushTestResult&) const = default;
    static constexpr auto fields()
    {
        return std::tuple{json::field("total", &PushTestResult::total), json::field("sent", &PushTestResult::sent)};
    }
};

// The push device endpoints. Errors pass through unchanged.
namespace pushapi {

QCoro::Task<> registerDevice(APIClient& client, QString token, bool sandbox, QString bundleId, QString appVersion);
QCoro::Task<> unregisterDevice(APIClient& client, QString token);
QCoro::Task<PushTestResult> sendTestPush(APIClient& client);

} // namespace pushapi

} // namespace marovelle
