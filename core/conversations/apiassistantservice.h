#pragma once

#include "assistantservice.h"

namespace marovelle {

class APIClient;

// The assistant over the one API client: every call is the endpoint of the same name.
class APIAssistantService final : public AssistantService {
public:
    explicit APIAssistantService(APIClient& api) : m_api(api) {}

    QCoro::Task<QList<AssistantChannel>> assistantChannels() override;
    QCoro::Task<AssistantSubmission> askAssistant(QString conversationId, std::optional<QString> channelId,
                                                  std::optional<QString> question) override;
    QCoro::Task<AssistantResult> assistantResult(QString requestId) override;

private:
    APIClient& m_api;
};

} // namespace marovelle
