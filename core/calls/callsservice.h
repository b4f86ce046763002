#pragma once

#include "calllogitem.h"

#include <QCoroTask>
#include <QUrl>

#include <optional>

namespace marovelle {

// The workspace's hotline call log as the call list model reaches it. Failures throw (APIError); a
// cancellation stays a cancellation.
class CallsService {
public:
    virtual ~CallsService() = default;

    // Every status without one; at most `limit` calls, in the service's order.
    virtual QCoro::Task<QList<CallLogItem>> calls(std::optional<CallLogStatus> status, int limit) = 0;
    // Takes a waiting call for the signed-in member.
    virtual QCoro::Task<ClaimedCall> answerCall(QString id) = 0;
    // The recording's address. Without a recording service: APIError(0, "Không hỗ trợ").
    virtual QCoro::Task<QUrl> recordingURL(QString id);
    // One customer's calls. Without such a list: none, and nothing is asked.
    virtual QCoro::Task<QList<CallLogItem>> calls(QString customerId, int limit);
};

} // namespace marovelle
