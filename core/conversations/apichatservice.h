#pragma once

#include "chatservice.h"
#include "chat/apichatuploads.h"

#include <memory>

namespace marovelle {

class APIClient;
class WorkspaceContext;

// The conversation service over the one API client: every call is the endpoint of the same name.
class APIChatService final : public APIChatUploads<ChatService> {
public:
    using APIChatUploads::APIChatUploads;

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
};

// The service the feature's screens use: this one, over the workspace's API client.
std::unique_ptr<ChatService> makeChatService(WorkspaceContext& context);

} // namespace marovelle
