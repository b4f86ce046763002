/*
 * Serves the chat's calls by handing each to an endpoint function in chatapi, together with the
 * API client. Nothing is cached, retried or caught here, so a failure reaches whoever awaits the
 * call. Text arguments are taken by value and moved on, which keeps them valid across the wait.
 */
#include "apichatservice.h"

#include "conversationendpoints.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

// A missing status or search is passed on as missing, and page and limit go through unchanged,
// with no default or range check at this level.
QCoro::Task<Paged<Conversation>> APIChatService::conversations(std::optional<ConversationStatus> status,
                                                               std::optional<QString> search, int page, int limit)
{
    co_return co_await chatapi::conversations(m_api, status, std::move(search), page, limit);
}

QCoro::Task<Conversation> APIChatService::conversation(QString id)
{
    co_return co_await chatapi::conversation(m_api, std::move(id));
}

QCoro::Task<Paged<Message>> APIChatService::messages(QString conversationId, int page, int limit)
{
    co_return co_await chatapi::messages(m_api, std::move(conversationId), page, limit);
}

QCoro::Task<Message> APIChatService::sendMessage(QString conversationId, QString content, QString type,
                                                 std::optional<QString> mediaUrl)
{
    co_return co_await chatapi::sendMessage(m_api, std::move(conversationId), std::move(content), std::move(type),
                                            std::move(mediaUrl));
}

// The overload for replies: it differs from the one above by handing on the id of the message
// being answered, which may also be empty.
QCoro::Task<Message> APIChatService::sendMessage(QString conversationId, QString content, QString type,
                                                 std::optional<QString> mediaUrl,
                                                 std::optional<QString> replyToMessageId)
{
    co_return co_await chatapi::sendMessage(m_api, std::move(conversationId), std::move(content), std::move(type),
                                            std::move(mediaUrl), std::move(replyToMessageId));
}

QCoro::Task<QList<MessageReaction>> APIChatService::react(QString conversationId, QString messageId, QString icon)
{
    co_return co_await chatapi::react(m_api, std::move(conversationId), std::move(messageId), std::move(icon));
}

// No value comes back, so an exception is the one sign of failure the awaiting code gets.
QCoro::Task<> APIChatService::markRead(QString conversationId)
{
    co_await chatapi::markRead(m_api, std::move(conversationId));
}

QCoro::Task<> APIChatService::setStatus(QString conversationId, ConversationStatus status)
{
    co_await chatapi::setStatus(m_api, std::move(conversationId), status);
}

QCoro::Task<> APIChatService::deleteMessage(QString conversationId, QString messageId)
{
    co_await chatapi::deleteMessage(m_api, std::move(conversationId), std::move(messageId));
}

QCoro::Task<QString> APIChatService::renameContact(QString conversationId, QString name)
{
    co_return co_await chatapi::renameContact(m_api, std::move(conversationId), std::move(name));
}

// The caller owns the returned service, which works over the API client of the given context.
std::unique_ptr<ChatService> makeChatService(WorkspaceContext& context)
{
    return std::make_unique<APIChatService>(context.api());
}

} // namespace marovelle
