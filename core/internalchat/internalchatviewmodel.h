#pragma once

#include "chat/sendprogress.h"
#include "foundation/loadstate.h"
#include "foundation/worklauncher.h"
#include "internalchatservice.h"
#include "internalmessagelistmodel.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace marovelle {

// One open internal chat: the row it was opened from, its detail, the loaded messages (oldest first) with the
// users they name, and the flags the chat screen shows. Nothing is optimistic: every change waits for the
// service.
//
// Reads (load, refresh, loadOlder, ensureLoaded) belong to the screen and end with it. What the user started
// (send, file, images, react, delete, membership, rename, mute, leave) runs through the launcher to its end
// after the screen closed; its result lands here only while the model exists. Every wait may let other
// operations change the list, so each looks its message up by id again afterwards; overlapping replies each
// apply their own answer, the last wins. No operation throws; a failure the member must see is reported once
// and lands in errorMessage; a cancellation is silent everywhere.
class InternalChatViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString chatId READ chatId CONSTANT)
    Q_PROPERTY(QString myId READ myId CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY detailChanged)
    Q_PROPERTY(bool isGroup READ isGroup NOTIFY detailChanged)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY detailChanged)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY detailChanged)
    // The loaded detail's members (InternalChatMember values, the service's order); empty before the first
    // load.
    Q_PROPERTY(QVariantList members READ memberList NOTIFY detailChanged)
    Q_PROPERTY(marovelle::InternalMessageListModel* messages READ messageModel CONSTANT)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The composer's send in flight and the upload's share.
    Q_PROPERTY(marovelle::SendProgress* sending READ sending CONSTANT)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(QString replyingToId READ replyingToId NOTIFY replyToChanged)

public:
    // The most images one image message carries.
    static constexpr int maxImagesPerMessage = 10;
    // The most older pages ensureLoaded() fetches in one call.
    static constexpr int maxPagesToFind = 15;
    // The longest mention query, in characters as the member sees them.
    static constexpr int maxMentionQueryLength = 30;

    struct ImageItem {
        QByteArray data;
        QString filename;
    };

    InternalChatViewModel(InternalChatSummary chat, std::shared_ptr<InternalChatService> service, QString myId,
                          QObject* parent = nullptr);
    ~InternalChatViewModel() override;

    // Where user-started work runs: processWorkLauncher() unless set.
    void setLauncher(WorkLauncher launcher) { m_launch = std::move(launcher); }

    // --- State (internalchatviewmodel.cpp) --------------------------------------------------------------
    const InternalChatSummary& summary() const { return m_summary; }
    QString chatId() const { return m_summary.id; }
    const std::optional<InternalChatDetail>& detail() const { return m_detail; }
    const QList<InternalMessage>& messages() const { return m_messages.rows(); }
    InternalMessageListModel* messageModel() { return &m_messages; }
    const QMap<QString, ChatUser>& users() const { return m_users; }
    bool hasMore() const { return m_hasMore; }
    bool isLoading() const { return m_load.isBusy(); }
    SendProgress* sending() { return &m_sending; }
    bool isSending() const { return m_sending.isSending(); }
    const std::optional<double>& uploadProgress() const { return m_sending.uploadProgress(); }
    bool isUploading() const { return m_sending.isUploading(); }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    bool hasError() const { return m_load.hasError(); }
    void setErrorMessage(std::optional<QString> text) { m_load.setError(std::move(text)); }
    const std::optional<InternalMessage>& replyTo() const { return m_replyTo; }
    QString replyingToId() const { return m_replyTo ? m_replyTo->id : QString(); }
    void setReplyTo(std::optional<InternalMessage> message);
    const QString& myId() const { return m_myId; }
    // The service the chat talks to (the people picker lists the directory through it).
    const std::shared_ptr<InternalChatService>& service() const { return m_service; }

    QString title() const;
    QVariantList memberList() const;
    bool isGroup() const;
    bool isAdmin() const;
    bool isMuted() const;
    // "Bạn" for the signed-in user, else the page's user card, else the member, else "Người dùng đã xóa".
    Q_INVOKABLE QString name(const QString& userId) const;
    QString name(const std::optional<QString>& userId) const;
    std::optional<QString> photo(const std::optional<QString>& userId) const;
    Q_INVOKABLE QString photoUrl(const QString& userId) const { return photo(userId).value_or(QString()); }

    // --- Loading and paging (internalchatviewmodel.cpp) -------------------------------------------------
    QCoro::Task<> load();
    QCoro::Task<> markRead();
    QCoro::Task<> refresh();
    // The loaded list with a fresh newest page (oldest first) merged in: what is older than the page's first
    // message and not in it stays, then the page follows.
    static QList<InternalMessage> merge(const QList<InternalMessage>& existing, const QList<InternalMessage>& fresh);
    // The same merge as the part that changes: merge() is existing[0, from) followed by `tail`, where `from` is
    // the first loaded message the merge does not keep in place. In a list in order that is within the page's
    // reach of the end, so a refresh of a long chat rebuilds the page, not the chat.
    struct MergedTail {
        qsizetype from = 0;
        QList<InternalMessage> tail;
    };
    static MergedTail mergeTail(const QList<InternalMessage>& existing, const QList<InternalMessage>& fresh);
    QCoro::Task<> loadOlder();
    // Pages back (at most maxPagesToFind pages) until the message is loaded; whether it is.
    QCoro::Task<bool> ensureLoaded(QString messageId);

    // --- Sending (internalchatsending.cpp) --------------------------------------------------------------
    // True when the service took the message.
    QCoro::Task<bool> send(QString text, QList<QString> mentions);
    QCoro::Task<> sendFile(QByteArray data, QString filename, QString mimeType);
    QCoro::Task<> sendImages(QList<ImageItem> items);

    // --- Reactions, mentions, deletion (internalchatedits.cpp) ------------------------------------------
    QCoro::Task<> react(InternalMessage message, QString emoji);
    // The mention being typed at the end of the composer's text, without its "@"; none when there is none.
    static std::optional<QString> mentionQuery(const QString& text);
    // The members (but the signed-in user) whose name or e-mail holds the query, accents and case aside.
    QList<InternalChatMember> mentionCandidates(const QString& query) const;
    QCoro::Task<> deleteMessage(InternalMessage message);

    // --- Membership (internalchatmembership.cpp) --------------------------------------------------------
    QCoro::Task<> add(QList<QString> userIds);
    QCoro::Task<> remove(QString userId);
    QCoro::Task<> setRole(QString userId, bool admin);
    QCoro::Task<> rename(QString name);
    QCoro::Task<> toggleMute();
    // True when the service removed the signed-in user.
    QCoro::Task<bool> leave();

    // What the screen calls: reads end with the model, the rest runs through the launcher.
    Q_INVOKABLE void beginLoad();
    Q_INVOKABLE void beginRefresh();
    Q_INVOKABLE void beginLoadOlder();
    // Ends with messageFound(id, found).
    Q_INVOKABLE void beginEnsureLoaded(const QString& messageId);
    // Ends with sent(accepted).
    Q_INVOKABLE void beginSend(const QString& text, const QStringList& mentions);
    Q_INVOKABLE void beginSendFile(const QByteArray& data, const QString& filename, const QString& mimeType);
    void beginSendImages(QList<ImageItem> items);
    Q_INVOKABLE void beginReact(const QString& messageId, const QString& emoji);
    Q_INVOKABLE void beginDelete(const QString& messageId);
    Q_INVOKABLE void beginAdd(const QStringList& userIds);
    Q_INVOKABLE void beginRemove(const QString& userId);
    Q_INVOKABLE void beginSetRole(const QString& userId, bool admin);
    Q_INVOKABLE void beginRename(const QString& name);
    Q_INVOKABLE void beginToggleMute();
    // Ends with left(done).
    Q_INVOKABLE void beginLeave();
    Q_INVOKABLE void replyToMessage(const QString& messageId);
    Q_INVOKABLE void cancelReply() { setReplyTo(std::nullopt); }
    Q_INVOKABLE void dismissError() { setErrorMessage(std::nullopt); }

Q_SIGNALS:
    void detailChanged();
    void usersChanged();
    void hasMoreChanged();
    void isLoadingChanged();
    void isSendingChanged();
    void uploadProgressChanged();
    void errorMessageChanged();
    void replyToChanged();
    void messageFound(const QString& messageId, bool found);
    void sent(bool accepted);
    void left(bool done);

private:
    qsizetype indexOf(const QString& id) const;
    std::optional<InternalMessage> findMessage(const QString& id) const;
    void setMessages(const QList<InternalMessage>& messages) { m_messages.setRows(messages); }
    void mergeUsers(const QMap<QString, ChatUser>& users);
    void setDetail(std::optional<InternalChatDetail> detail);
    void setHasMore(bool value);
    // Adds a stored message at the end unless a refresh brought it in meanwhile.
    void append(const InternalMessage& message);
    // Reports land here on the GUI thread, and only while the model exists.
    ProgressHandler progressReporter();
    // Runs `change` on the loaded message with that id, when there is one.
    void editMessage(const QString& id, const std::function<void(InternalMessage&)>& change);
    QCoro::Task<> afterMembershipChange();

    InternalChatSummary m_summary;
    std::shared_ptr<InternalChatService> m_service;
    QString m_myId;
    WorkLauncher m_launch;
    std::optional<InternalChatDetail> m_detail;
    InternalMessageListModel m_messages;
    QMap<QString, ChatUser> m_users;
    bool m_hasMore = false;
    SendProgress m_sending;
    std::optional<InternalMessage> m_replyTo;
    // Every operation's failure text, shown as errorMessage. Last: its work ends first, while the members it
    // might touch still exist.
    LoadState m_load;
};

} // namespace marovelle
