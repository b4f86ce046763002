#pragma once

// The internal chat endpoints over the API client, under "/internal-chats". Each is one request built, sent
// and retried as every request (20 s, sending images 30 s); errors pass through unchanged. Ids enter the path
// as one encoded segment each; bodies leave absent values out. Replies that carry nothing of use are not
// read. The people picker and the notification opener call directory() and chatDetail() directly.

#include "internalchatdetail.h"
#include "internalchatsummary.h"
#include "internalmessage.h"

#include <QCoroTask>

#include <optional>

namespace marovelle {

class APIClient;

namespace internalchatapi {

QCoro::Task<QList<InternalChatSummary>> chats(APIClient& api);
QCoro::Task<InternalUnreadSummary> unreadSummary(APIClient& api);
QCoro::Task<QList<DirectoryUser>> directory(APIClient& api);
QCoro::Task<InternalChatDetail> createGroup(APIClient& api, QString name, QList<QString> memberIds);
QCoro::Task<InternalChatDetail> openDirectChat(APIClient& api, QString userId);
QCoro::Task<InternalChatDetail> chatDetail(APIClient& api, QString id);
QCoro::Task<InternalChatDetail> renameChat(APIClient& api, QString id, QString name);
QCoro::Task<> setChatMuted(APIClient& api, QString id, bool muted);
QCoro::Task<> addMembers(APIClient& api, QString chatId, QList<QString> userIds);
QCoro::Task<> removeMember(APIClient& api, QString chatId, QString userId);
QCoro::Task<> setMemberRole(APIClient& api, QString chatId, QString userId, QString role);
// Query "before" only with a cursor.
QCoro::Task<InternalMessagesPage> messages(APIClient& api, QString chatId, std::optional<QString> before);
// "mentions" only when the list is not empty.
QCoro::Task<InternalMessage> sendMessage(APIClient& api, QString chatId, QString type, QString content,
                                         std::optional<QString> mediaUrl, std::optional<QString> fileName,
                                         std::optional<QString> replyToId, QList<QString> mentions = {});
// "media_url" is the first address, "media_urls" all of them only when there are two or more. An empty
// list is refused before any request: there is no first address to send.
QCoro::Task<InternalMessage> sendImages(APIClient& api, QString chatId, QList<QString> urls,
                                        std::optional<QString> replyToId);
QCoro::Task<> deleteMessage(APIClient& api, QString chatId, QString messageId);
// Without an emoji the body is {}.
QCoro::Task<ReactionResult> react(APIClient& api, QString chatId, QString messageId, std::optional<QString> emoji);
QCoro::Task<> markRead(APIClient& api, QString chatId);

} // namespace internalchatapi
} // namespace marovelle
