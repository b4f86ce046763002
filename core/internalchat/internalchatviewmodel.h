#pragma once

#include "chat/chatmodel.h"
#include "internalchatservice.h"
#include "internalmessagelistmodel.h"

#include <QMap>
#include <QVariantList>

namespace marovelle {

// The user cards the chat's pages and reaction answers bring, by user id.
class InternalChatUsers : public QObject {
    Q_OBJECT

public:
    const QMap<QString, ChatUser>& all() const { return m_users; }
    void merge(const QMap<QString, ChatUser>& users);

Q_SIGNALS:
    void changed();

private:
    QMap<QString, ChatUser> m_users;
};

// The internal chat's service calls and records for the kit: pages by cursor (the oldest shown message),
// oldest first on the wire, whose user cards it keeps; nothing local.
class InternalChatBackend final : public ChatBackend<InternalMessage> {
public:
    InternalChatBackend(std::shared_ptr<InternalChatService> service, QString chatId);

    InternalChatUsers& users() const { return *m_users; }

    // The page before the cursor, the newest without one.
    QCoro::Task<Page> page(QString cursor, int number) const override;
    QCoro::Task<InternalMessage> sendText(QString text, std::optional<QString> replyTo,
                                          QList<QString> mentions) const override;
    QCoro::Task<Reactions> react(QString messageId, QString emoji) const override;
    QCoro::Task<> deleteMessage(QString messageId) const override;
    QCoro::Task<> markRead() const override;

    bool takesReaction(const InternalMessage& m) const override { return !m.isDeleted() && !m.isSystem(); }
    // Shown as deleted in its place; the file name stays so the bubble can still say what it was.
    void markDeleted(InternalMessage& m) const override;

private:
    std::shared_ptr<InternalChatService> m_service;
    QString m_chatId;
    std::shared_ptr<InternalChatUsers> m_users = std::make_shared<InternalChatUsers>();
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
class InternalChatViewModel : public
#ifdef Q_MOC_RUN
                              marovelle::ChatModelBase // qualified for the QML type registrar
#else
                              ChatModel<InternalMessage, InternalMessageListModel>
#endif
{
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
    InternalMessageListModel* messageModel() { return &list(); }
    const QMap<QString, ChatUser>& users() const;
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
    QCoro::Task<bool> ensureLoaded(QString messageId)
    {
        return ChatModel::ensureLoaded(std::move(messageId), maxPagesToFind);
    }

    // --- Sending (internalchatsending.cpp) --------------------------------------------------------------
    QCoro::Task<> sendFile(QByteArray data, QString filename, QString mimeType);
    QCoro::Task<> sendImages(QList<ImageItem> items);
    // The photos that could be read, numbered by their place in the pick, as one image message.
    QCoro::Task<> sendPhotos(QList<std::optional<QByteArray>> photos, qint64 stamp) override;
    // The reply bar names the author.
    QString replyTitle() const override;
    QString replyPreview() const override;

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
    Q_INVOKABLE void startRemove(const QString& userId) { launch([this, userId] { return remove(userId); }); }
    Q_INVOKABLE void startSetRole(const QString& userId, bool admin)
    {
        launch([this, userId, admin] { return setRole(userId, admin); });
    }
    Q_INVOKABLE void startRename(const QString& name) { launch([this, name] { return rename(name); }); }
    Q_INVOKABLE void startToggleMute() { launch([this] { return toggleMute(); }); }
    // Ends with left(done).
    Q_INVOKABLE void startLeave();

Q_SIGNALS:
    void detailChanged();
    void usersChanged();
    void left(bool done);

private:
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
};

} // namespace marovelle
