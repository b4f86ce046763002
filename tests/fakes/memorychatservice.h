#pragma once

#include "conversations/chatservice.h"
#include "heldcalls.h"

namespace marovelle::fakes {

// One call to the in-memory ChatService, with its arguments.
struct ChatServiceCall {
    QString operation; // the name of the ChatService function
    QString conversationId;
    QString messageId;
    std::optional<ConversationStatus> status;
    std::optional<QString> search;
    int page = 0;
    int limit = 0;
    QString content;
    QString type;
    std::optional<QString> mediaUrl;
    std::optional<QString> replyToMessageId;
    QString icon;
    QString name;
    QByteArray data;
    QString filename;
    QString mimeType;
    ProgressHandler progress;
};

// A ChatService in memory for view-model tests: each call held until the test answers it (heldcalls.h).
// Offers every operation, so none of the interface's defaults applies.
class MemoryChatService final : public ChatService, public HeldCalls<MemoryChatService, ChatServiceCall> {
public:
    using Call = ChatServiceCall;

    QCoro::Task<Paged<Conversation>> conversations(std::optional<ConversationStatus> status,
                                                   std::optional<QString> search, int page, int limit) override;
    QCoro::Task<Conversation> conversation(QString id) override;
    QCoro::Task<Paged<Message>> messages(QString conversationId, int page, int limit) override;
    QCoro::Task<Message> sendMessage(QString conversationId, QString content, QString type,
                                     std::optional<QString> mediaUrl) override;
    QCoro::Task<Message> sendMessage(QString conversationId, QString content, QString type,
                                     std::optional<QString> mediaUrl, std::optional<QString> replyToMessageId) override;
    QCoro::Task<QList<MessageReaction>> react(QString conversationId, QString messageId, QString icon) override;
    QCoro::Task<> markRead(QString conversationId) override;
    QCoro::Task<> setStatus(QString conversationId, ConversationStatus status) override;
    QCoro::Task<> deleteMessage(QString conversationId, QString messageId) override;
    QCoro::Task<QString> renameContact(QString conversationId, QString name) override;
    QCoro::Task<UploadResult> uploadImage(QByteArray data, QString filename, QString mimeType,
                                          ProgressHandler progress) override;
};

} // namespace marovelle::fakes
