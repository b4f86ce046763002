#pragma once

#include "chat/chatflow.h"
#include "internalchatservice.h"
#include "internalmessagelistmodel.h"

#include <QMap>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace marovelle {

class InternalChatViewModel;

// The internal chat as the kit's flow sees it: pages by cursor (the oldest shown message), oldest first on
// the wire, with the users they name; nothing local, and a list not trusted to be in time order (a sent
// message lands at the end whatever its time).
struct InternalChat {
    using Message = InternalMessage;
    using List = InternalMessageListModel;
    using Page = ChatPage<InternalMessage, QMap<QString, ChatUser>>;
    using Reacted = ReactionResult;
    static constexpr bool listInOrder = false;
    static constexpr bool olderFailureShown = false;
    static constexpr bool optimistic = false;
    static constexpr bool reactsAtOnce = false;
    static constexpr bool keepsDeleted = true;
    static bool wholeChat(const Page&) { return false; }
    // The page before the cursor, the newest without one.
    QCoro::Task<Page> older(QString cursor, int) const;
    void took(const Page& page) const;

    QCoro::Task<InternalMessage> sendText(QString text, std::optional<QString> replyTo, QList<QString> mentions) const;
    static bool takesReaction(const InternalMessage& m) { return !m.isDeleted() && !m.isSystem(); }
    QCoro::Task<Reacted> react(QString messageId, QString emoji) const;
    static void applyReaction(InternalMessage& m, const Reacted& answer);
    void reacted(const Reacted& answer) const;
    QCoro::Task<> deleteMessage(QString messageId) const;
    // Shown as deleted in its place; the file name stays so the bubble can still say what it was.
    static void markDeleted(InternalMessage& m);

    std::shared_ptr<InternalChatService> service;
    QString chatId;
    InternalChatViewModel* model = nullptr;
};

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
class InternalChatViewModel : public marovelle::ChatModelBase { // qualified for the QML type registrar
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
    Q_PROPERTY(bool hasMore READ hasOlder NOTIFY hasOlderChanged)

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

    // --- State (internalchatviewmodel.cpp) --------------------------------------------------------------
    const InternalChatSummary& summary() const { return m_summary; }
    QString chatId() const { return m_summary.id; }
    const std::optional<InternalChatDetail>& detail() const { return m_detail; }
    const QList<InternalMessage>& messages() const { return m_flow.messages(); }
    InternalMessageListModel* messageModel() { return &m_flow.list(); }
    const QMap<QString, ChatUser>& users() const { return m_users; }
    bool hasMore() const { return hasOlder(); }
    const std::optional<InternalMessage>& replyingTo() const { return m_flow.replyingTo(); }
    // Paging, sending (nothing shown before the service stored it, one thing at a time), reactions (the
    // service's answer shows) and deletion (marked in place).
    ChatFlow<InternalChat>& flow() { return m_flow; }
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
    QCoro::Task<> load() override;
    QCoro::Task<> refresh() override;
    // Pages back (at most maxPagesToFind pages) until the message is loaded; whether it is.
    QCoro::Task<bool> ensureLoaded(QString messageId) { return m_flow.ensureLoaded(std::move(messageId), maxPagesToFind); }

    // --- Sending (internalchatsending.cpp) --------------------------------------------------------------
    // True when the service took the message.
    QCoro::Task<bool> send(QString text, QList<QString> mentions) { return m_flow.sendText(std::move(text), std::move(mentions)); }
    QCoro::Task<> sendFile(QByteArray data, QString filename, QString mimeType);
    QCoro::Task<> sendImages(QList<ImageItem> items);

    // --- Reactions, mentions, deletion (internalchatedits.cpp) ------------------------------------------
    // The mention being typed at the end of the composer's text, without its "@"; none when there is none.
    static std::optional<QString> mentionQuery(const QString& text);
    // The members (but the signed-in user) whose name or e-mail holds the query, accents and case aside.
    QList<InternalChatMember> mentionCandidates(const QString& query) const;

    // --- Membership (internalchatmembership.cpp) --------------------------------------------------------
    QCoro::Task<> add(QList<QString> userIds);
    QCoro::Task<> remove(QString userId);
    QCoro::Task<> setRole(QString userId, bool admin);
    QCoro::Task<> rename(QString name);
    QCoro::Task<> toggleMute();
    // True when the service removed the signed-in user.
    QCoro::Task<bool> leave();

    // What the screen calls: each runs through the launcher.
    Q_INVOKABLE void beginRemove(const QString& userId) { launch([this, userId] { return remove(userId); }); }
    Q_INVOKABLE void beginSetRole(const QString& userId, bool admin)
    {
        launch([this, userId, admin] { return setRole(userId, admin); });
    }
    Q_INVOKABLE void beginRename(const QString& name) { launch([this, name] { return rename(name); }); }
    Q_INVOKABLE void beginToggleMute() { launch([this] { return toggleMute(); }); }
    // Ends with left(done).
    Q_INVOKABLE void beginLeave();

Q_SIGNALS:
    void detailChanged();
    void usersChanged();
    void left(bool done);

private:
    friend struct InternalChat;
    void mergeUsers(const QMap<QString, ChatUser>& users);
    void setDetail(std::optional<InternalChatDetail> detail);
    // The service's detail in place of the shown one; a failure keeps the shown one.
    QCoro::Task<> fetchDetail();
    // A read mark that did not arrive is sent again by the next load or news.
    QCoro::Task<> markRead();
    // A change of members runs `change`, then shows the new members and the event's message.
    QCoro::Task<> changeMembers(const char* operation, std::function<QCoro::Task<>()> change);

    InternalChatSummary m_summary;
    std::shared_ptr<InternalChatService> m_service;
    QString m_myId;
    std::optional<InternalChatDetail> m_detail;
    QMap<QString, ChatUser> m_users;
    ChatFlow<InternalChat> m_flow;
};

} // namespace marovelle
