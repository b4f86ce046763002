#pragma once

#include "calllogitem.h"

#include <QCoroTask>
#include <QUrl>

namespace marovelle {

class APIClient;

// The call log endpoints the customer screens use; 20 s each, errors pass through unchanged.
namespace callsapi {

// GET /calls?limit[&status]: the workspace's log, all statuses without one.
QCoro::Task<QList<CallLogItem>> calls(APIClient& client, std::optional<CallLogStatus> status, int limit);
// POST /calls/<id>/answer with {}: takes a waiting call for the signed-in member. A refusal comes as the
// transport's APIError with the service's own message.
QCoro::Task<ClaimedCall> answerCall(APIClient& client, QString id);
// GET /calls?customer_id&limit: the "data" list, all or nothing (one bad call fails the reply).
QCoro::Task<QList<CallLogItem>> calls(APIClient& client, QString customerId, int limit);
// GET /calls/<id>/recording: the playable address under "url". A 404 (no recording yet) comes as APIError
// 404; an address that is not https (http only to this machine) fails with APIError(0, "Đường dẫn ghi âm không
// hợp lệ"), so a reply can never point the player at a local file or a clear-text host.
QCoro::Task<QUrl> recordingURL(APIClient& client, QString id);

} // namespace callsapi

} // namespace marovelle
