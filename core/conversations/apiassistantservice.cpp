/*
 * Forwards each assistant call to its endpoint function over the client given at construction,
 * which must outlive the calls. Arguments arrive by value and are moved on, so a caller's strings
 * may go away while a call is running.
 */
#include "apiassistantservice.h"

#include "assistantendpoints.h"

namespace marovelle {

QCoro::Task<QList<AssistantChannel>> APIAssistantService::assistantChannels()
{
    co_return co_await assistantapi::channels(m_api);
}

QCoro::Task<AssistantSubmission> APIAssistantService::askAssistant(QString conversationId,
                                                                   std::optional<QString> channelId,
                                                                   std::optional<QString> question)
{
    co_return co_await assistantapi::ask(m_api, std::move(conversationId), std::move(channelId), std::move(question));
}

QCoro::Task<AssistantResult> APIAssistantService::assistantResult(QString requestId)
{
    co_return co_await assistantapi::result(m_api, std::move(requestId));
}

} // namespace marovelle
