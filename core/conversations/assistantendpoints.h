#pragma once

// The assistant endpoints over the API client, each one request built, sent and retried as every request
// (20 s limit); errors pass through unchanged. A 404 while polling arrives as APIError 404: the view model
// reads it as an expired request.

#include "assistantrecords.h"

#include <QCoroTask>

#include <optional>

namespace marovelle {

class APIClient;

namespace assistantapi {

// The whole list or an error: one channel that does not decode fails the call.
QCoro::Task<QList<AssistantChannel>> channels(APIClient& api);
// "channel_id" and "question" are left out when absent; an empty question goes out only when given.
QCoro::Task<AssistantSubmission> ask(APIClient& api, QString conversationId, std::optional<QString> channelId,
                                     std::optional<QString> question);
// The request id enters the path as one encoded segment.
QCoro::Task<AssistantResult> result(APIClient& api, QString requestId);

} // namespace assistantapi
} // namespace marovelle
