#pragma once

#include "conversation.h"
#include "message.h"
#include "chat/chatuploader.h"
#include "api/apitypes.h"
#include "foundation/paged.h"

#include <QCoroTask>

#include <optional>

namespace marovelle {

// The customer-conversation endpoints as the inbox, chat and feed models see them, so that another
// implementation can stand in for the service. Every call may throw APIError or CancelledError.
// Three calls have defaults for implementations that cannot offer them: a reply link is dropped, and reacting
// and renaming are refused with "Không hỗ trợ".
class ChatService : public ChatUploader {
public:
    virtual ~ChatService() = default;

    virtual QCoro::Task<Paged<Conversation>> conversations(std::optional<ConversationStatus> status,
                                                           std::optional<QString> search, int page, int limit) = 0;
    virtual QCoro::Task<Conversation> conversation(QString id) = 0;
    // Newest first, as the service lists them.
    virtual QCoro::Task<Paged<Message>> messages(QString conversationId, int page, int limit) = 0;
    virtual QCoro::Task<Message> sendMessage(QString conversationId, QString content, QString type,
                                             std::optional<QString> mediaUrl) = 0;
    virtual QCoro::Task<Message> sendMessage(QString conversationId, QString content, QString type,
                                             std::optional<QString> mediaUrl, std::optional<QString> replyToMessageId);
    // The message's whole reaction list after the change.
    virtual QCoro::Task<QList<MessageReaction>> react(QString conversationId, QString messageId, QString icon);
    virtual QCoro::Task<> markRead(QString conversationId) = 0;
    virtual QCoro::Task<> setStatus(QString conversationId, ConversationStatus status) = 0;
    virtual QCoro::Task<> deleteMessage(QString conversationId, QString messageId) = 0;
    // The name as the service saved it.
    virtual QCoro::Task<QString> renameContact(QString conversationId, QString name);
};

} // namespace marovelle
