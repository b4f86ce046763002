// The store's uploads and the records it answers with, built from what it keeps.

#include "internalchatstore.h"

#include "fakeservice.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

// --- Uploads -------------------------------------------------------------------------------------------

FakeReply InternalChatStore::presign(const RecordedRequest& request)
{
    // The number comes from the counter that messages and reminders also use, so ids are unique
    // across the kinds but not consecutive within one: an upload that takes "up-1" makes the next
    // message "im-2".
    return m_files.presign(request, u"up-"_s + QString::number(m_nextId++));
}

FakeReply InternalChatStore::storeUpload(const RecordedRequest& request)
{
    return m_files.store(request);
}

FakeReply InternalChatStore::media(const RecordedRequest& request) const
{
    return m_files.serve(request);
}

// --- Helpers -------------------------------------------------------------------------------------------

InternalChatStore::Chat* InternalChatStore::chatById(const QString& id)
{
    // Looks in all workspaces and doesn't check membership, unlike chatFor. The chats are held by
    // shared pointer, so the returned address stays good while the list of chats grows.
    for (const auto& chat : m_chats) {
        if (chat->id == id)
            return chat.get();
    }
    return nullptr;
}

InternalChatStore::Chat* InternalChatStore::chatFor(const RecordedRequest& request)
{
    // The const overload holds the only copy of the access rule. Casting the result back is
    // allowed because the store is not const here and the chats it points to are not either.
    return const_cast<Chat*>(std::as_const(*this).chatFor(request));
}

const InternalChatStore::Chat* InternalChatStore::chatFor(const RecordedRequest& request) const
{
    // Only the member's own chats of the selected workspace exist for her.
    const QString id = request.pathSegment(3);
    for (const auto& chat : m_chats) {
        // An empty role means she is not a member, so a chat she is outside of gives the same null
        // as an unknown id. A caller can't tell the two apart.
        if (chat->id == id && chat->workspaceId == request.workspaceId() && !roleOf(*chat, m_me).isEmpty())
            return chat.get();
    }
    return nullptr;
}

std::optional<DirectoryUser> InternalChatStore::user(const QString& workspaceId, const QString& userId) const
{
    for (const DirectoryUser& u : m_directory.value(workspaceId)) {
        if (u.id == userId)
            return u;
    }
    return std::nullopt;
}

// The empty string doubles as "not a member", so every member must be stored with a role that
// isn't empty.
QString InternalChatStore::roleOf(const Chat& chat, const QString& userId) const
{
    for (const auto& [id, role] : chat.members) {
        if (id == userId)
            return role;
    }
    return {};
}

InternalChatMember InternalChatStore::member(const Chat& chat, const QString& userId, const QString& role) const
{
    // Someone missing from the directory still gets a record, built from the bare id, so a chat
    // can list a member that was never seeded as a user.
    const DirectoryUser u = user(chat.workspaceId, userId).value_or(DirectoryUser{userId, userId, {}, {}});
    return InternalChatMember{userId, role, u.name, u.email, u.photoUrl};
}

InternalChatDetail InternalChatStore::detailOf(const Chat& chat) const
{
    InternalChatDetail detail;
    detail.id = chat.id;
    detail.type = chat.type;
    detail.myRole = roleOf(chat, m_me);
    detail.muted = chat.muted.value(m_me);
    for (const auto& [id, role] : chat.members) {
        detail.members.append(member(chat, id, role));
        if (chat.type == u"direct"_s && id != m_me)
            detail.directUser = detail.members.last();
    }
    // A direct chat is named after the other member. It falls back to its stored name when she is
    // the only member in it.
    detail.name = chat.type == u"direct"_s && detail.directUser ? std::optional(detail.directUser->name) : chat.name;
    return detail;
}

InternalChatSummary InternalChatStore::summaryOf(const Chat& chat) const
{
    const InternalChatDetail detail = detailOf(chat);
    InternalChatSummary row;
    row.id = chat.id;
    row.type = chat.type;
    row.name = detail.name;
    row.myRole = detail.myRole;
    row.muted = detail.muted;
    row.memberCount = int(chat.members.size());
    if (detail.directUser) {
        row.directUserId = detail.directUser->userId;
        row.photoUrl = detail.directUser->photoUrl;
    }
    row.unreadCount = unreadOf(chat, false);
    row.mentionCount = unreadOf(chat, true);
    if (!chat.messages.isEmpty()) {
        const InternalMessage& last = chat.messages.last();
        row.lastMessageAt = last.createdAt;
        row.lastMessagePreview = last.previewText();
        row.lastMessageType = last.type;
        // The name comes from the directory and not from the member list, so a sender who has left
        // the chat is still named. The role plays no part here and is passed empty.
        if (last.senderId)
            row.lastMessageSenderName = member(chat, *last.senderId, {}).name;
    }
    return row;
}

int InternalChatStore::unreadOf(const Chat& chat, bool mentionsOnly) const
{
    int count = 0;
    // The number of messages seen is also the index of the first unseen one: with 5 messages and 3
    // seen, the loop visits indexes 3 and 4. This holds while the list stays oldest first and
    // entries are not taken out of it.
    for (qsizetype i = chat.readUpTo.value(m_me, 0); i < chat.messages.size(); ++i) {
        const InternalMessage& m = chat.messages[i];
        // A message with no sender doesn't equal her id, so it still counts unless it is a system
        // or deleted one.
        if (m.senderId == m_me || m.isSystem() || m.isDeleted())
            continue;
        if (!mentionsOnly || m.isMentioning(m_me))
            ++count;
    }
    return count;
}

QMap<QString, ChatUser> InternalChatStore::usersOf(const Chat& chat, const QList<InternalMessage>& messages) const
{
    QMap<QString, ChatUser> users;
    // Ids the directory doesn't know are left out of the map, and a repeated id just overwrites
    // its own entry.
    const auto addUser = [&](const QString& id) {
        if (const auto u = user(chat.workspaceId, id))
            users.insert(id, ChatUser{u->name, u->email, u->photoUrl});
    };
    for (const InternalMessage& m : messages) {
        if (m.senderId)
            addUser(*m.senderId);
        for (const auto& r : m.reactions.value_or(QList<InternalMessage::Reaction>{})) {
            for (const QString& id : r.userIds)
                addUser(id);
        }
    }
    return users;
}

// Overwrites any id, chat and time the caller set. The returned reference points into the message
// list, so use it before the next append, which may move the elements.
InternalMessage& InternalChatStore::append(Chat& chat, InternalMessage message)
{
    message.id = u"im-"_s + QString::number(m_nextId++);
    message.chatId = chat.id;
    message.createdAt = nextTime();
    chat.messages.append(std::move(message));
    return chat.messages.last();
}

void InternalChatStore::postSystem(Chat& chat, const QString& action, const QList<QString>& targets)
{
    InternalMessage event;
    event.type = u"system"_s;
    event.senderId = m_me;
    event.system = InternalMessage::SystemInfo{action, m_me, targets.isEmpty() ? std::nullopt : std::optional(targets)};
    append(chat, std::move(event));
}

QDateTime InternalChatStore::nextTime()
{
    // Whole milliseconds (as the wire carries them), and never earlier than the message before.
    QDateTime now = m_now();
    now = QDateTime::fromMSecsSinceEpoch(now.toMSecsSinceEpoch(), Qt::UTC);
    // A clock that stands still or is set back still gives strictly rising times: with a fixed
    // clock at 10:00:00.000, three messages get .000, .001 and .002.
    if (m_lastTime.isValid() && now <= m_lastTime)
        now = m_lastTime.addMSecs(1);
    m_lastTime = now;
    return now;
}

} // namespace marovelle::fakes
