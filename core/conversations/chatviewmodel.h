#pragma once

#include "chatservice.h"
#include "conversation.h"
#include "messagelistmodel.h"
#include "chat/chatflow.h"

#include <memory>
#include <optional>

namespace marovelle {

class ChatViewModel;
class Clock;
class ListCache;

// The customer chat as the kit's flow sees it: pages counted by number and total, newest first on the
// wire; messages of this device (an id starting "local-") kept last.
struct CustomerChat {
    using Message = marovelle::Message;
    using List = MessageListModel;
    using Page = ChatPage<Message>;
    using Reacted = QList<MessageReaction>;
    static constexpr bool listInOrder = true;
    static constexpr bool olderFailureShown = true;
    static constexpr bool optimistic = true;
    static constexpr bool reactsAtOnce = true;
    static constexpr bool keepsDeleted = false;
    static constexpr int pageSize = 40;
    static bool isLocal(const Message& m) { return MessageListModel::isLocal(m); }
    // A page that is not full is the whole chat.
    static bool wholeChat(const Page& page)
    {
        return page.messages.size() < pageSize || page.messages.size() >= page.total.value_or(0);
    }
    QCoro::Task<Page> older(QString cursor, int pageNumber) const;
    void took(const Page&) {}

    QCoro::Task<Message> sendText(QString text, std::optional<QString> replyTo, QList<QString> mentions) const;
    Message localText(const QString& text, const std::optional<Message>& replied) const;
    // The photo of a failed image is not kept, so only text can go again.
    static std::optional<QString> resendable(const Message& m);
    static void markFailed(Message& m);

    static bool takesReaction(const Message& m) { return !m.isPending && !isLocal(m); }
    // One reaction per member: the same icon again takes it away, another icon replaces it at the end.
    static void toggle(Message& m, const QString& icon);
    static Reacted reactionsOf(const Message& m) { return m.reactions; }
    static void applyReaction(Message& m, const Reacted& reactions) { m.reactions = reactions; }
    QCoro::Task<Reacted> react(QString messageId, QString icon) const;
    void reacted(const Reacted&) const;
    QCoro::Task<> deleteMessage(QString messageId) const;

    std::shared_ptr<ChatService> service;
    QString conversationId;
    ChatViewModel* model = nullptr;
};

// One open customer conversation: its messages (oldest first, local ones last), paging back, read marking,
// optimistic sending with photo upload and resend, reactions, deletion, status and contact rename.
//
// What the user started (send, photo, resend, react, delete, status, rename) runs through the launcher to its
// end even after the screen closes; its result lands here only while the model exists. Every wait may let
// other operations change the list, so each operation looks its message up by id again afterwards. No
// operation throws: failures are reported under "ChatViewModel.<operation>" and, where the user must see
// them, land in errorMessage.
class ChatViewModel : public marovelle::ChatModelBase { // qualified: the QML type registrar reads the base by this name
    Q_OBJECT
    Q_PROPERTY(QString conversationId READ conversationId CONSTANT)
    Q_PROPERTY(QString displayName READ displayName NOTIFY conversationChanged)
    Q_PROPERTY(QString status READ statusText NOTIFY conversationChanged)
    // The contact's own name; empty when it has none (the title may then show a phone number).
    Q_PROPERTY(QString contactName READ contactNameText NOTIFY conversationChanged)
    // What the chat's tool sheets are given about the customer; empty when absent.
    Q_PROPERTY(QString contactPhone READ contactPhoneText NOTIFY conversationChanged)
    Q_PROPERTY(QString customerId READ customerIdText NOTIFY conversationChanged)
    Q_PROPERTY(marovelle::MessageListModel* messages READ messageModel CONSTANT)

public:
    static constexpr int pageSize = CustomerChat::pageSize;
    // The contact name rule's limit, the same as a customer's name.
    static constexpr int maxContactNameLength = 100;
    static QString cacheKey(const QString& conversationId) { return QStringLiteral("chat-") + conversationId; }

    ChatViewModel(Conversation conversation, std::shared_ptr<ChatService> service, ListCache* cache,
                  QObject* parent = nullptr);
    ~ChatViewModel() override;

    // The clock of new local messages.
    void setClock(Clock& clock) { m_clock = &clock; }

    const Conversation& conversation() const { return m_conversation; }
    QString conversationId() const { return m_conversation.id; }
    QString displayName() const { return m_conversation.displayName(); }
    QString statusText() const;
    QString contactNameText() const { return m_conversation.contactName.value_or(QString()); }
    QString contactPhoneText() const { return m_conversation.contactPhone.value_or(QString()); }
    QString customerIdText() const { return m_conversation.customerId.value_or(QString()); }
    // The newest message an AI order draft can start from: not waiting for the service and not failed
    // (either side, with or without a status); empty when there is none.
    Q_INVOKABLE QString orderDraftSourceId() const;
    const QList<Message>& messages() const { return m_flow.messages(); }
    MessageListModel* messageModel() { return &m_flow.list(); }
    const std::optional<Message>& replyingTo() const { return m_flow.replyingTo(); }
    void setReplyingTo(std::optional<Message> message) { m_flow.setReplyingTo(std::move(message)); }
    // Paging, sending (each shown at once as a local message that the stored copy replaces or that ends
    // failed), resending, reactions (shown at once, then confirmed or rolled back) and deletion.
    ChatFlow<CustomerChat>& flow() { return m_flow; }

    // --- Loading (chatviewmodel.cpp) --------------------------------------------------------------------
    QCoro::Task<> load() override;
    QCoro::Task<> refresh() override;

    // --- Sending (chatsending.cpp) and edits (chatedits.cpp) ---------------------------------------------
    QCoro::Task<bool> send(QString text) { return m_flow.sendText(std::move(text)); }
    QCoro::Task<> sendImage(QByteArray data, QString filename, QString mimeType);
    QCoro::Task<> setStatus(ConversationStatus status);
    // True when the service saved the name.
    QCoro::Task<bool> rename(QString name);

    // What the screen calls: runs through the launcher.
    Q_INVOKABLE void beginSend(const QString& text) { launch([this, text] { return send(text); }); }
    Q_INVOKABLE void beginSendImage(const QByteArray& data, const QString& filename, const QString& mimeType)
    {
        launch([this, data, filename, mimeType] { return sendImage(data, filename, mimeType); });
    }
    Q_INVOKABLE void beginResend(const QString& messageId);
    Q_INVOKABLE void beginSetStatus(const QString& status);
    // Ends with renamed(saved).
    Q_INVOKABLE void beginRename(const QString& name);

Q_SIGNALS:
    void conversationChanged();
    void renamed(bool saved);

private:
    friend struct CustomerChat;
    void persist();
    QCoro::Task<> markReadIfNeeded(bool force);
    void setConversation(Conversation conversation);

    MessageMetadata quoteMetadata(const Message& message) const;
    Message localMessage(QString content, QString type, std::optional<MessageMetadata> metadata) const;

    Conversation m_conversation;
    std::shared_ptr<ChatService> m_service;
    ListCache* m_cache = nullptr;
    Clock* m_clock = nullptr;
    std::optional<QString> m_lastReadContactMessageId;
    ChatFlow<CustomerChat> m_flow;
};

} // namespace marovelle
