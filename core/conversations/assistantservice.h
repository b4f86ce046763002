#pragma once

#include "assistantrecords.h"

#include <QCoroTask>

#include <optional>

namespace marovelle {

// The AI reply assistant as its view model sees it: the channels, a question, and the state of a
// submitted question. Every call may throw APIError or CancelledError.
class AssistantService {
public:
    virtual ~AssistantService() = default;

    virtual QCoro::Task<QList<AssistantChannel>> assistantChannels() = 0;
    virtual QCoro::Task<AssistantSubmission> askAssistant(QString conversationId, std::optional<QString> channelId,
                                                          std::optional<QString> question) = 0;
    virtual QCoro::Task<AssistantResult> assistantResult(QString requestId) = 0;
};

} // namespace marovelle
