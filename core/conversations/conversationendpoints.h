#pragma once

// The customer-conversation endpoints over the API client. Each is one request built, sent and retried
// as every request (20 s limit); errors pass through unchanged. Ids enter the path as one encoded segment
// each. The chat service (APIChatService) calls them; the order and payment features send their messages
// through sendMessage() from their own services.

#include "conversation.h"
#include "message.h"
#include "foundation/paged.h"

#include <QCoroTask>

#include <optional>

namespace marovelle {

class APIClient;

namespace chatapi {

// Query "page", "limit", then "status" when given and "search" when it holds more than spaces and tabs
// (trimmed of those; line breaks are kept).
QCoro::Task<Paged<Conversation>> conversations(APIClient& api, std::optional<ConversationStatus> status,
                                               std::optional<QString> search, int page, int limit);
QCoro::Task<Conversation> conversation(APIClient& api, QString id);
// Always with "peek" = "1", so that reading a page marks nothing read.
QCoro::Task<Paged<Message>> messages(APIClient& api, QString conversationId, int page, int limit);
// "media_url" and "reply_to_message_id" are left out when absent, never sent as null.
QCoro::Task<Message> sendMessage(APIClient& api, QString conversationId, QString content, QString type,
                                 std::optional<QString> mediaUrl, std::optional<QString> replyToMessageId = {});
// A reply without "reactions" (or with null there) means none.
QCoro::Task<QList<MessageReaction>> react(APIClient& api, QString conversationId, QString messageId, QString icon);
QCoro::Task<> markRead(APIClient& api, QString conversationId);
QCoro::Task<> setStatus(APIClient& api, QString conversationId, ConversationStatus status);
QCoro::Task<> deleteMessage(APIClient& api, QString conversationId, QString messageId);
// The reply must carry the saved "contact_name".
QCoro::Task<QString> renameContact(APIClient& api, QString conversationId, QString name);

} // namespace chatapi
} // namespace marovelle
