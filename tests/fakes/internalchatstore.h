#pragma once

#include "internalchat/internalchatdetail.h"
#include "internalchat/internalchatsummary.h"
#include "internalchat/internalmessage.h"
#include "presignedmedia.h"
#include "reminders/internalreminder.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QUrl>

#include <functional>
#include <memory>

namespace marovelle::fakes {

class FakeService;
struct RecordedRequest;
struct FakeReply;

// The internal chat of a workspace kept in memory as the service would keep it, answering every endpoint
// under "/api/internal-chats" for one signed-in user: the list with unread and mention counts, the colleague
// directory, group and direct chats, members and roles, message pages (newest first by cursor "before"),
// sending with replies, mentions, files and several images, reactions (one per user: the same emoji again
// takes it away), deletion and read marks. It refuses what the service refuses, with 403 and a Vietnamese
// text: a member who is not an admin changing the members, roles or name, deleting another's message, and
// anyone outside a chat, and a member who is not an admin changing someone else's reminder. Membership changes
// post a "system" message. Reminders are listed, created, updated, switched and deleted under the chat; a
// seeded reminder can fire into its chat as a "reminder" message. With uploads installed, photos and
// files are presigned to the fake's own loopback address and served back from it.
class InternalChatStore {
public:
    enum class Uploads { Install, Skip };

    static std::shared_ptr<InternalChatStore> install(FakeService& service, QString me,
                                                      Uploads uploads = Uploads::Install);

    InternalChatStore(QUrl base, QString me);

    // --- Seeding ---------------------------------------------------------------------------------------
    void addUser(const QString& workspaceId, DirectoryUser user);
    // Members as user id and role; returns the chat's id.
    QString addChat(const QString& workspaceId, const QString& type, std::optional<QString> name,
                    const QList<QPair<QString, QString>>& members);
    // A text message from a member, with the ids it mentions; returns the message.
    InternalMessage post(const QString& chatId, const QString& senderId, const QString& content,
                         const QList<QString>& mentions = {});
    // Any message as given (its id, chat and time filled in): images, files, quotes, reactions, deletions.
    InternalMessage add(const QString& chatId, InternalMessage message);
    void markRead(const QString& chatId, const QString& userId);
    void setMuted(const QString& chatId, const QString& userId, bool muted);
    void setPageSize(int size) { m_pageSize = size; }
    // A reminder as the service would hold it (its id, chat, next firing and wording are filled in).
    InternalReminder addReminder(const QString& chatId, InternalReminder reminder);
    // The reminder fires now: its message arrives in the chat and its count goes up.
    InternalMessage fire(const QString& chatId, const QString& reminderId);
    // The times of new messages (now, by default); later messages never get an earlier time.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    const QString& me() const { return m_me; }
    QList<InternalMessage> messagesOf(const QString& chatId) const;

    // --- Endpoints -------------------------------------------------------------------------------------
    FakeReply list(const RecordedRequest& request) const;
    FakeReply unreadSummary(const RecordedRequest& request) const;
    FakeReply directory(const RecordedRequest& request) const;
    FakeReply create(const RecordedRequest& request);
    FakeReply detail(const RecordedRequest& request) const;
    FakeReply rename(const RecordedRequest& request);
    FakeReply mute(const RecordedRequest& request);
    FakeReply addMembers(const RecordedRequest& request);
    FakeReply removeMember(const RecordedRequest& request);
    FakeReply setRole(const RecordedRequest& request);
    FakeReply messages(const RecordedRequest& request) const;
    FakeReply send(const RecordedRequest& request);
    FakeReply deleteMessage(const RecordedRequest& request);
    FakeReply react(const RecordedRequest& request);
    FakeReply read(const RecordedRequest& request);
    FakeReply reminders(const RecordedRequest& request) const;
    FakeReply createReminder(const RecordedRequest& request);
    FakeReply updateReminder(const RecordedRequest& request);
    FakeReply deleteReminder(const RecordedRequest& request);
    FakeReply presign(const RecordedRequest& request);
    FakeReply storeUpload(const RecordedRequest& request);
    FakeReply media(const RecordedRequest& request) const;

private:
    struct Chat {
        QString workspaceId;
        QString id;
        QString type;
        std::optional<QString> name;
        QList<QPair<QString, QString>> members; // user id, role
        QHash<QString, bool> muted;
        QHash<QString, qsizetype> readUpTo; // messages seen, per user
        QList<InternalMessage> messages;    // oldest first
        QList<InternalReminder> reminders;
    };
    Chat* chatFor(const RecordedRequest& request);
    const Chat* chatFor(const RecordedRequest& request) const;
    Chat* chatById(const QString& id);
    std::optional<DirectoryUser> user(const QString& workspaceId, const QString& userId) const;
    QString roleOf(const Chat& chat, const QString& userId) const;
    InternalChatMember member(const Chat& chat, const QString& userId, const QString& role) const;
    InternalChatDetail detailOf(const Chat& chat) const;
    InternalChatSummary summaryOf(const Chat& chat) const;
    int unreadOf(const Chat& chat, bool mentionsOnly) const;
    QMap<QString, ChatUser> usersOf(const Chat& chat, const QList<InternalMessage>& messages) const;
    InternalMessage& append(Chat& chat, InternalMessage message);
    void postSystem(Chat& chat, const QString& action, const QList<QString>& targets);
    // Fills in what the service works out itself: the next firing and the rule in words.
    void settle(InternalReminder& reminder) const;
    InternalReminder* reminderFor(Chat& chat, const RecordedRequest& request);
    QDateTime nextTime();

    PresignedMedia m_files;
    QString m_me;
    QMap<QString, QList<DirectoryUser>> m_directory; // by workspace
    QList<std::shared_ptr<Chat>> m_chats;
    std::function<QDateTime()> m_now;
    QDateTime m_lastTime;
    int m_pageSize = 20;
    int m_nextId = 1;
};

} // namespace marovelle::fakes
