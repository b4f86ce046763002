/*
 * Forwards each internal chat call to a free function in internalchatapi, handing it the inherited
 * m_api and returning what that function yields. The methods are coroutines taking their arguments
 * by value, so strings and lists live in the coroutine's frame until they are moved into the
 * endpoint call. There is no try block here, so an exception from an endpoint passes to whoever
 * awaits the method's task. Nothing is checked, cached or retried at this level.
 */
#include "apiinternalchatservice.h"

#include "internalchatendpoints.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

namespace api = internalchatapi;

QCoro::Task<QList<InternalChatSummary>> APIInternalChatService::internalChats()
{
    co_return co_await internalchatapi::chats(m_api);
}

QCoro::Task<InternalUnreadSummary> APIInternalChatService::internalUnreadSummary()
{
    co_return co_await internalchatapi::unreadSummary(m_api);
}

QCoro::Task<QList<DirectoryUser>> APIInternalChatService::internalDirectory()
{
    co_return co_await internalchatapi::directory(m_api);
}

QCoro::Task<InternalChatDetail> APIInternalChatService::createGroup(QString name, QList<QString> memberIds)
{
    // Name and members go on as given: an empty name or an empty list is not stopped here.
    co_return co_await internalchatapi::createGroup(m_api, std::move(name), std::move(memberIds));
}

QCoro::Task<InternalChatDetail> APIInternalChatService::openDirectChat(QString userId)
{
    co_return co_await internalchatapi::openDirectChat(m_api, std::move(userId));
}

QCoro::Task<InternalChatDetail> APIInternalChatService::internalChatDetail(QString id)
{
    co_return co_await internalchatapi::chatDetail(m_api, std::move(id));
}

QCoro::Task<InternalChatDetail> APIInternalChatService::renameChat(QString id, QString name)
{
    co_return co_await internalchatapi::renameChat(m_api, std::move(id), std::move(name));
}

QCoro::Task<> APIInternalChatService::setChatMuted(QString id, bool muted)
{
    // One call serves both directions, with the flag telling muting from unmuting. The task
    // carries no value, so a caller can see only that it completed or threw.
    co_await internalchatapi::setChatMuted(m_api, std::move(id), muted);
}

QCoro::Task<> APIInternalChatService::addMembers(QString chatId, QList<QString> userIds)
{
    co_await internalchatapi::addMembers(m_api, std::move(chatId), std::move(userIds));
}

QCoro::Task<> APIInternalChatService::removeMember(QString chatId, QString userId)
{
    // Both ids are QStrings, so swapping them would still compile; the chat id goes first, then
    // the user id.
    co_await internalchatapi::removeMember(m_api, std::move(chatId), std::move(userId));
}

QCoro::Task<> APIInternalChatService::setMemberRole(QString chatId, QString userId, QString role)
{
    // The role is plain text that is not compared with any list of roles here. With three QStrings
    // in a row, the order chat, user, role has to be kept by hand.
    co_await internalchatapi::setMemberRole(m_api, std::move(chatId), std::move(userId), std::move(role));
}

QCoro::Task<InternalMessagesPage> APIInternalChatService::internalMessages(QString chatId,
                                                                           std::optional<QString> before)
{
    // A missing `before` stays an empty optional and is not turned into an empty string, so the
    // endpoint function can tell the two apart.
    co_return co_await internalchatapi::messages(m_api, std::move(chatId), std::move(before));
}

QCoro::Task<InternalMessage> APIInternalChatService::sendInternalMessage(QString chatId, QString type,
                                                                         QString content,
                                                                         std::optional<QString> mediaUrl,
                                                                         std::optional<QString> fileName,
                                                                         std::optional<QString> replyToId)
{
    // Leaves the mentions argument out altogether; it does not pass an empty list. Neither
    // overload calls the other, so a change to how messages are sent has to be made in both.
    co_return co_await internalchatapi::sendMessage(m_api, std::move(chatId), std::move(type), std::move(content),
                                        std::move(mediaUrl), std::move(fileName), std::move(replyToId));
}

QCoro::Task<InternalMessage> APIInternalChatService::sendInternalImages(QString chatId, QList<QString> urls,
                                                                        std::optional<QString> replyToId)
{
    // Takes addresses, not picture bytes, so the pictures must already have theirs before this
    // call. The list is handed on in the caller's order.
    co_return co_await internalchatapi::sendImages(m_api, std::move(chatId), std::move(urls), std::move(replyToId));
}

QCoro::Task<> APIInternalChatService::deleteInternalMessage(QString chatId, QString messageId)
{
    co_await internalchatapi::deleteMessage(m_api, std::move(chatId), std::move(messageId));
}

QCoro::Task<ReactionResult> APIInternalChatService::reactInternalMessage(QString chatId, QString messageId,
                                                                         std::optional<QString> emoji)
{
    // An absent emoji is passed on as absent, with no default put in its place.
    co_return co_await internalchatapi::react(m_api, std::move(chatId), std::move(messageId), std::move(emoji));
}

QCoro::Task<InternalMessage> APIInternalChatService::sendInternalMessage(QString chatId, QString type,
                                                                         QString content,
                                                                         std::optional<QString> mediaUrl,
                                                                         std::optional<QString> fileName,
                                                                         std::optional<QString> replyToId,
                                                                         QList<QString> mentions)
{
    // Chosen by the seventh argument: a call with six arguments goes to the overload without
    // mentions.
    co_return co_await internalchatapi::sendMessage(m_api, std::move(chatId), std::move(type), std::move(content),
                                        std::move(mediaUrl), std::move(fileName), std::move(replyToId),
                                        std::move(mentions));
}

QCoro::Task<> APIInternalChatService::markInternalChatRead(QString chatId)
{
    co_await internalchatapi::markRead(m_api, std::move(chatId));
}

std::unique_ptr<InternalChatService> makeInternalChatService(WorkspaceContext& context)
{
    // The caller owns the service. The argument reaches the constructor inherited from
    // APIChatUploads, and the result converts to a pointer to the interface, so screens need not
    // know this class.
    return std::make_unique<APIInternalChatService>(context.api());
}

} // namespace marovelle
