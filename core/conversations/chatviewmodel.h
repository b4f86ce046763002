#pragma once

#include "chatservice.h"
#include "conversation.h"
#include "messagelistmodel.h"
#include "chat/chatmodel.h"

namespace marovelle {

class Clock;
class ListCache;

// The customer chat's service calls and records for the kit: pages counted by number and total, newest first
// on the wire; messages of this device (an id starting "local-") kept last; the newest page kept in the list
// cache "chat-<id>".
class CustomerChatBackend final : public ChatBackend<Message> {
public:
    static constexpr int pageSize = 40;

    CustomerChatBackend(std::shared_ptr<ChatService> service, QString conversationId, ListCache* cache);

    // The clock of new local messages.
    void setClock(Clock& clock) { m_clock = &clock; }
    // Whom a quoted message of the contact's without a sender name is from.
    void setContactName(QString name) { m_contactName = std::move(name); }
    const QString& contactName() const { return m_contactName; }

    QCoro::Task<Page> page(QString cursor, int number) const override;
    QCoro::Task<Message> sendText(QString text, std::optional<QString> replyTo, QList<QString> mentions) const override;
    QCoro::Task<Reactions> react(QString messageId, QString icon) const override;
    QCoro::Task<> deleteMessage(QString messageId) const override;
    QCoro::Task<> markRead() const override;

    // A page that is not full is the whole chat.
    bool wholeChat(const Page& page) const override
    {
        return page.messages.size() < pageSize || page.messages.size() >= page.total.value_or(0);
    }
    bool isLocal(const Message& m) const override { return MessageListModel::isLocal(m); }
    Message localText(const QString& text, const std::optional<Message>& replied) const override;
    Message localMessage(QString content, QString type, std::optional<MessageMetadata> metadata) const;
    void markFailed(Message& m) const override;
    // The photo of a failed image is not kept, so only text can go again.
    std::optional<QString> resendable(const Message& m) const override;
    bool takesReaction(const Message& m) const override { return !m.isPending && !isLocal(m); }
    // One reaction per member: the same icon again takes it away, another icon replaces it at the end.
    void toggleReaction(Message& m, const QString& icon) const override;
    // Only the newest page is kept, without what the service has not stored.
    void keep(const QList<Message>& shown) const override;

private:
    MessageMetadata quoteMetadata(const Message& message) const;

    std::shared_ptr<ChatService> m_service;
    QString m_conversationId;
    ListCache* m_cache = nullptr;
    Clock* m_clock = nullptr;
    QString m_contactName;
};

// One open customer conversation's messages (oldest first, local ones last): paging back, read marking,
// optimistic sending with photo upload and resend, reactions and deletion. The conversation's own record,
// status and rename are its ConversationState's, beside it.
//
// What the user started (send, photo, resend, react, delete) runs through the launcher to its
// end even after the screen closes; its result lands here only while the model exists. Every wait may let
// other operations change the list, so each operation looks its message up by id again afterwards. No
// operation throws: failures are reported under "ChatViewModel.<operation>" and, where the user must see
// them, land in errorMessage.
class ChatViewModel : public
#ifdef Q_MOC_RUN
                      marovelle::ChatModelBase // qualified: the QML type registrar reads the base by this name
#else
                      ChatModel<Message, MessageListModel>
#endif
{
    Q_OBJECT
    Q_PROPERTY(marovelle::MessageListModel* messages READ messageModel CONSTANT)

public:
    static constexpr int pageSize = CustomerChatBackend::pageSize;
    static QString cacheKey(const QString& conversationId) { return QStringLiteral("chat-") + conversationId; }

    // The conversation gives the chat its id and whom the contact's messages are from.
    ChatViewModel(Conversation conversation, std::shared_ptr<ChatService> service, ListCache* cache,
                  QObject* parent = nullptr);
    ~ChatViewModel() override;

    // The clock of new local messages.
    void setClock(Clock& clock) { m_chat->setClock(clock); }

    // The conversation's display name, which the reply bar and quotes of the contact's messages name.
    void setContactName(QString name)
    {
        m_chat->setContactName(std::move(name));
        Q_EMIT replyTextsChanged();
    }
    // The newest message an AI order draft can start from: not waiting for the service and not failed
    // (either side, with or without a status); empty when there is none.
    Q_INVOKABLE QString orderDraftSourceId() const;
    MessageListModel* messageModel() { return &list(); }

    // --- Loading (chatviewmodel.cpp) --------------------------------------------------------------------
    QCoro::Task<> load() override;
    QCoro::Task<> refresh() override;

    // --- Sending (chatsending.cpp) -----------------------------------------------------------------------
    QCoro::Task<> sendImage(QByteArray data, QString filename, QString mimeType);
    // The first photo, if it could be read.
    QCoro::Task<> sendPhotos(QList<std::optional<QByteArray>> photos, qint64 stamp) override;
    // The reply bar names the contact.
    QString replyTitle() const override;
    QString replyPreview() const override;

    // What the screen calls: runs through the launcher.
    Q_INVOKABLE void startSend(const QString& text) { launch([this, text] { return sendText(text); }); }
    Q_INVOKABLE void startSendImage(const QByteArray& data, const QString& filename, const QString& mimeType)
    {
        launch([this, data, filename, mimeType] { return sendImage(data, filename, mimeType); });
    }

Q_SIGNALS:
    // The service heard that the member read the chat.
    void markedRead();

private:
    QCoro::Task<> markReadIfNeeded(bool force);

    QString m_conversationId;
    std::shared_ptr<ChatService> m_service;
    std::shared_ptr<CustomerChatBackend> m_chat;
    std::optional<QString> m_lastReadContactMessageId;
};

} // namespace marovelle
