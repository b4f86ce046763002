#pragma once

#include "chatservice.h"

#include <memory>

namespace marovelle {

class APIClient;
class WorkspaceContext;

// The conversation service over the one API client: every call is the endpoint of the same name.
class APIChatService final : public ChatService {
public:
    explicit APIChatService(APIClient& api) : m_api(api) {}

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

private:
    APIClient& m_api;
};

// The service the feature's screens use: this one, over the workspace's API client.
std::unique_ptr<ChatService> makeChatService(WorkspaceContext& context);

} // namespace marovelle
