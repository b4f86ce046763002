/*
 * Fallback bodies for calls that an implementation may leave as they are. Both sending calls end
 * in the six-argument sendInternalMessage(), which each implementation supplies; the reacting one
 * reaches no service.
 */
#include "internalchatservice.h"

#include "api/apierror.h"

using namespace Qt::StringLiterals;

namespace marovelle {

// Of three addresses a, b and c only a is sent. An empty list still sends an image message,
// without an address, because first() needs an element.
QCoro::Task<InternalMessage> InternalChatService::sendInternalImages(QString chatId, QList<QString> urls,
                                                                     std::optional<QString> replyToId)
{
    // Named arguments only: GCC 12 destroys temporaries built inside a co_await expression twice.
    std::optional<QString> first = urls.isEmpty() ? std::nullopt : std::optional<QString>(urls.first());
    QString type = u"image"_s;
    co_return co_await sendInternalMessage(std::move(chatId), std::move(type), QString(), std::move(first),
                                           std::nullopt, std::move(replyToId));
}

QCoro::Task<ReactionResult> InternalChatService::reactInternalMessage(QString, QString, std::optional<QString>)
{
    throw APIError(0, u"Không hỗ trợ"_s);
    // Never reached, but it makes the function a coroutine: the error then surfaces where the task
    // is awaited, not at the call.
    co_return {};
}

QCoro::Task<InternalMessage> InternalChatService::sendInternalMessage(QString chatId, QString type, QString content,
                                                                      std::optional<QString> mediaUrl,
                                                                      std::optional<QString> fileName,
                                                                      std::optional<QString> replyToId, QList<QString>)
{
    // Six arguments pick the pure virtual overload; passing the mentions on would call this
    // function again without end.
    co_return co_await sendInternalMessage(std::move(chatId), std::move(type), std::move(content),
                                           std::move(mediaUrl), std::move(fileName), std::move(replyToId));
}

} // namespace marovelle
