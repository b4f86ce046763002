/*
 * Fallback bodies for the optional calls: sending with a reply forwards to the four-argument
 * overload, the other two fail.
 */
#include "chatservice.h"

#include "api/apierror.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QCoro::Task<Message> ChatService::sendMessage(QString conversationId, QString content, QString type,
                                              std::optional<QString> mediaUrl, std::optional<QString>)
{
    co_return co_await sendMessage(std::move(conversationId), std::move(content), std::move(type),
                                   std::move(mediaUrl));
}

QCoro::Task<QList<MessageReaction>> ChatService::react(QString, QString, QString)
{
    throw APIError(0, u"Không hỗ trợ"_s);
    // Never reached, but it makes this a coroutine, so the error is thrown when the task is
    // awaited, not at the call.
    co_return {};
}

QCoro::Task<QString> ChatService::renameContact(QString, QString)
{
    throw APIError(0, u"Không hỗ trợ"_s);
    co_return {};
}

} // namespace marovelle
