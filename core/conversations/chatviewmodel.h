#pragma once

#include "chatservice.h"
#include "conversation.h"
#include "messagelistmodel.h"
#include "chat/sendprogress.h"
#include "foundation/loadstate.h"
#include "foundation/worklauncher.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace marovelle {

class Clock;
class ListCache;

// One open customer conversation: its messages (oldest first, local ones last), paging back, read marking,
// optimistic sending with photo upload and resend, reactions, deletion, status and contact rename.
//
// Reads (load, refresh, loadOlder) belong to the screen and end with it. What the user started (send, photo,
// resend, react, delete, status, rename) runs through the launcher to its end even after the screen closes;
// its result lands here only while the model exists. Every wait may let other operations change the list,
// so each operation looks its message up by id again afterwards. No operation throws: failures are reported
// under "ChatViewModel.<operation>" and, where the user must see them, land in errorMessage.
class ChatViewModel : public QObject {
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
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLoadingOlder READ isLoadingOlder NOTIFY isLoadingOlderChanged)
    Q_PROPERTY(bool hasOlder READ hasOlder NOTIFY hasOlderChanged)
    // The composer's sends in flight and the photo upload's share.
    Q_PROPERTY(marovelle::SendProgress* sending READ sending CONSTANT)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(QString replyingToId READ replyingToId NOTIFY replyingToChanged)

public:
    static constexpr int pageSize = 40;
    // The contact name rule's limit, the same as a customer's name.
    static constexpr int maxContactNameLength = 100;
    static QString cacheKey(const QString& conversationId) { return QStringLiteral("chat-") + conversationId; }

    ChatViewModel(Conversation conversation, std::shared_ptr<ChatService> service, ListCache* cache,
                  QObject* parent = nullptr);
    ~ChatViewModel() override;

    // Where user-started work runs (processWorkLauncher() unless set) and the clock of new local messages.
    void setLauncher(WorkLauncher launcher) { m_launch = std::move(launcher); }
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
    const QList<Message>& messages() const { return m_messages.rows(); }
    MessageListModel* messageModel() { return &m_messages; }
    bool isLoading() const { return m_load.isBusy(); }
    bool isLoadingOlder() const { return m_older.isBusy(); }
    bool hasOlder() const { return m_hasOlder; }
    SendProgress* sending() { return &m_sending; }
    bool isSending() const { return m_sending.isSending(); }
    const std::optional<double>& uploadProgress() const { return m_sending.uploadProgress(); }
    bool isUploading() const { return m_sending.isUploading(); }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    bool hasError() const { return m_load.hasError(); }
    void setErrorMessage(std::optional<QString> text) { m_load.setError(std::move(text)); }
    const std::optional<Message>& replyingTo() const { return m_replyingTo; }
    QString replyingToId() const { return m_replyingTo ? m_replyingTo->id : QString(); }
    void setReplyingTo(std::optional<Message> message);

    // --- Loading and merging (chatviewmodel.cpp) --------------------------------------------------------
    QCoro::Task<> load();
    QCoro::Task<> refresh();
    QCoro::Task<> loadOlder();
    // The shown list with a fresh newest page (oldest first) merged in: the page's copies replace theirs,
    // shown messages the service no longer lists go (unless older than a full page reaches), local ones stay
    // and sort last.
    static QList<Message> merge(const QList<Message>& existing, const QList<Message>& latestPage, bool pageWasFull);
    // The same merge as the part that changes: merge() is existing[0, from) followed by `tail`. Only the end
    // of the shown list is walked (the messages the page may replace, drop or sort before), so a refresh of a
    // long chat costs the page, not the chat.
    struct MergedTail {
        qsizetype from = 0;
        QList<Message> tail;
    };
    static MergedTail mergeTail(const QList<Message>& existing, const QList<Message>& latestPage, bool pageWasFull);

    // --- Sending (chatsending.cpp) ----------------------------------------------------------------------
    QCoro::Task<> send(QString text);
    QCoro::Task<> sendImage(QByteArray data, QString filename, QString mimeType);
    QCoro::Task<> resend(Message message);

    // --- Edits (chatedits.cpp) --------------------------------------------------------------------------
    QCoro::Task<> react(Message message, QString icon);
    QCoro::Task<> deleteMessage(Message message);
    QCoro::Task<> setStatus(ConversationStatus status);
    // True when the service saved the name.
    QCoro::Task<bool> rename(QString name);

    // What the screen calls: reads end with the model, the rest runs through the launcher.
    Q_INVOKABLE void beginLoad();
    Q_INVOKABLE void beginRefresh();
    Q_INVOKABLE void beginLoadOlder();
    Q_INVOKABLE void beginSend(const QString& text);
    Q_INVOKABLE void beginSendImage(const QByteArray& data, const QString& filename, const QString& mimeType);
    Q_INVOKABLE void beginResend(const QString& messageId);
    Q_INVOKABLE void beginReact(const QString& messageId, const QString& icon);
    Q_INVOKABLE void beginDelete(const QString& messageId);
    Q_INVOKABLE void beginSetStatus(const QString& status);
    // Ends with renamed(saved).
    Q_INVOKABLE void beginRename(const QString& name);
    Q_INVOKABLE void replyTo(const QString& messageId);
    Q_INVOKABLE void cancelReply() { setReplyingTo(std::nullopt); }
    Q_INVOKABLE void dismissError() { setErrorMessage(std::nullopt); }

Q_SIGNALS:
    void conversationChanged();
    void isLoadingChanged();
    void isLoadingOlderChanged();
    void hasOlderChanged();
    void isSendingChanged();
    void uploadProgressChanged();
    void errorMessageChanged();
    void replyingToChanged();
    void renamed(bool saved);

private:
    std::optional<Message> findMessage(const QString& id) const;
    qsizetype indexOf(const QString& id) const;
    void setMessages(const QList<Message>& messages) { m_messages.setRows(messages); }
    // One message after the shown ones, which are neither copied nor compared.
    void appendMessage(const Message& message) { m_messages.setRange(messages().size(), messages().size(), {message}); }
    void persist();
    QCoro::Task<> markReadIfNeeded(bool force);
    void setConversation(Conversation conversation);
    void setHasOlder(bool value);

    MessageMetadata quoteMetadata(const Message& message) const;
    Message localMessage(QString content, QString type, std::optional<MessageMetadata> metadata) const;
    QCoro::Task<> deliver(Message local, QString type, std::optional<QString> mediaUrl,
                          std::optional<QString> replyTo);
    void replace(const QString& localId, const Message& stored);
    void markFailed(const QString& localId);
    void removeMessages(const QString& id);

    Conversation m_conversation;
    std::shared_ptr<ChatService> m_service;
    ListCache* m_cache = nullptr;
    Clock* m_clock = nullptr;
    WorkLauncher m_launch;
    MessageListModel m_messages;
    bool m_hasOlder = false;
    SendProgress m_sending;
    std::optional<Message> m_replyingTo;
    int m_olderPage = 1;
    std::optional<QString> m_lastReadContactMessageId;
    LoadState m_older; // busy while an older page loads; its failure shows through m_load
    // Every operation's failure text, shown as errorMessage. Last: its work ends first, while the members it
    // might touch still exist.
    LoadState m_load;
};

} // namespace marovelle
