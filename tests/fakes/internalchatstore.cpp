/*
 * Answers internal-chat requests from memory, with one fixed user, m_me, as the caller. install()
 * binds routes to member functions, while the seeding calls fill the same chats directly, without
 * HTTP. A handler for one chat resolves it with chatFor and answers 404 on null, then checks the
 * role and the input where it needs to, changes the Chat in place and builds its reply last. Group
 * creation, renames and membership changes also post a system message. Read positions are message
 * counts, so they depend on messages keeping their place in the list.
 */
#include "internalchatstore.h"

#include "fakeservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

template<typename T>
FakeReply encoded(const T& value)
{
    return FakeReply::json(json::encode(value, json::Keys::SnakeCase));
}

// The message goes through QJsonDocument instead of being pasted into a literal, so quotes or
// backslashes in it are escaped.
FakeReply refused(const QString& message)
{
    return FakeReply::json(403, QJsonDocument(QJsonObject{{u"message"_s, message}}).toJson(QJsonDocument::Compact));
}

FakeReply notFound()
{
    return FakeReply::json(404, R"({"message":"Không tìm thấy cuộc trò chuyện"})");
}

FakeReply ok()
{
    return FakeReply::json(R"({"ok":true})");
}

// Tells a text that is absent, null or of another type (nullopt) from an empty string, which
// counts as given. react relies on this: {"emoji":null} takes the reaction away.
std::optional<QString> textOf(const QJsonObject& body, const QString& key)
{
    return body.value(key).isString() ? std::optional<QString>(body.value(key).toString()) : std::nullopt;
}

// A missing key or a value that is no array gives an empty list. An element that is no string
// becomes an empty text, so the result is as long as the array.
QList<QString> textsOf(const QJsonObject& body, const QString& key)
{
    QList<QString> texts;
    for (const QJsonValue& value : body.value(key).toArray())
        texts.append(value.toString());
    return texts;
}

const QString adminOnly = u"Chỉ quản trị viên của nhóm mới được làm việc này"_s;

} // namespace

// The route handlers hold the store by shared_ptr, so it lives at least as long as they do, even
// if the caller drops the result. The base URL is read once, here, so the service must already be
// listening for its port to be in it.
std::shared_ptr<InternalChatStore> InternalChatStore::install(FakeService& service, QString me, Uploads uploads)
{
    auto store = std::make_shared<InternalChatStore>(service.baseUrl(), std::move(me));
    // `member` is auto so that const and non-const handlers both fit. The outer lambda captures by
    // reference because it is used only within install; the inner one outlives the call and
    // therefore copies what it needs.
    const auto route = [&](const QByteArray& method, const QString& pattern, auto member) {
        service.onRequest(method, pattern, [store, member](const RecordedRequest& request) {
            return std::invoke(member, *store, request);
        });
    };
    route("GET", u"/api/internal-chats"_s, &InternalChatStore::list);
    route("POST", u"/api/internal-chats"_s, &InternalChatStore::create);
    route("GET", u"/api/internal-chats/*"_s, &InternalChatStore::detail);
    // After the chat route: the newest route that matches answers.
    route("GET", u"/api/internal-chats/unread-summary"_s, &InternalChatStore::unreadSummary);
    route("GET", u"/api/internal-chats/directory"_s, &InternalChatStore::directory);
    route("PATCH", u"/api/internal-chats/*"_s, &InternalChatStore::rename);
    route("PUT", u"/api/internal-chats/*/mute"_s, &InternalChatStore::mute);
    route("POST", u"/api/internal-chats/*/members"_s, &InternalChatStore::addMembers);
    route("DELETE", u"/api/internal-chats/*/members/*"_s, &InternalChatStore::removeMember);
    route("PATCH", u"/api/internal-chats/*/members/*"_s, &InternalChatStore::setRole);
    route("GET", u"/api/internal-chats/*/messages"_s, &InternalChatStore::messages);
    route("POST", u"/api/internal-chats/*/messages"_s, &InternalChatStore::send);
    route("DELETE", u"/api/internal-chats/*/messages/*"_s, &InternalChatStore::deleteMessage);
    route("PUT", u"/api/internal-chats/*/messages/*/reactions"_s, &InternalChatStore::react);
    route("POST", u"/api/internal-chats/*/read"_s, &InternalChatStore::read);
    route("GET", u"/api/internal-chats/*/reminders"_s, &InternalChatStore::reminders);
    route("POST", u"/api/internal-chats/*/reminders"_s, &InternalChatStore::createReminder);
    route("PATCH", u"/api/internal-chats/*/reminders/*"_s, &InternalChatStore::updateReminder);
    route("DELETE", u"/api/internal-chats/*/reminders/*"_s, &InternalChatStore::deleteReminder);
    // These paths repeat the two prefixes the constructor gives m_files, so a change to one has to
    // be made in both places. Without Uploads::Install the test can script the upload routes
    // itself.
    if (uploads == Uploads::Install) {
        route("POST", u"/api/upload/presign"_s, &InternalChatStore::presign);
        route("PUT", u"/internal-storage/*"_s, &InternalChatStore::storeUpload);
        route("GET", u"/internal-media/*"_s, &InternalChatStore::media);
    }
    return store;
}

// m_now is a function, not a stored time, so the clock is read at each call of it.
InternalChatStore::InternalChatStore(QUrl base, QString me)
    : m_files(std::move(base), u"/internal-storage/"_s, u"/internal-media/"_s), m_me(std::move(me)), m_now([] { return QDateTime::currentDateTimeUtc(); })
{
}

// --- Seeding -------------------------------------------------------------------------------------------

void InternalChatStore::addUser(const QString& workspaceId, DirectoryUser user)
{
    m_directory[workspaceId].append(std::move(user));
}

// Each member is a pair of user id and role. Nothing is checked and no system message is posted,
// so a seeded chat starts without messages; create does its own checks before it comes here.
QString InternalChatStore::addChat(const QString& workspaceId, const QString& type, std::optional<QString> name,
                                   const QList<QPair<QString, QString>>& members)
{
    auto chat = std::make_shared<Chat>();
    chat->workspaceId = workspaceId;
    chat->id = u"ic-"_s + QString::number(m_nextId++);
    chat->type = type;
    chat->name = std::move(name);
    chat->members = members;
    m_chats.append(chat);
    return chat->id;
}

// The chat must exist. The sender need not be a member, so a test can write as anyone.
InternalMessage InternalChatStore::post(const QString& chatId, const QString& senderId, const QString& content,
                                        const QList<QString>& mentions)
{
    Chat* chat = chatById(chatId);
    Q_ASSERT(chat);
    InternalMessage message;
    message.senderId = senderId;
    message.type = u"text"_s;
    message.content = content;
    // Without mentions the field stays unset, not an empty list. An id the directory does not know
    // is kept, with the id standing in as its name; send drops such ids instead.
    if (!mentions.isEmpty()) {
        QList<InternalMessage::Mention> named;
        for (const QString& id : mentions)
            named.append({id, user(chat->workspaceId, id).value_or(DirectoryUser{id, id, {}, {}}).name});
        message.mentions = named;
    }
    const InternalMessage stored = append(*chat, std::move(message));
    chat->readUpTo[senderId] = chat->messages.size(); // one has read what one wrote
    return stored;
}

// Stores a message the test has built itself, for kinds and fields post does not cover. Unlike
// post, it leaves the sender's read position alone.
InternalMessage InternalChatStore::add(const QString& chatId, InternalMessage message)
{
    Chat* chat = chatById(chatId);
    Q_ASSERT(chat);
    return append(*chat, std::move(message));
}

// The position is the number of messages, not an id: in a chat of 3 messages it becomes 3, and the
// next message lies beyond it. An unknown chat is ignored.
void InternalChatStore::markRead(const QString& chatId, const QString& userId)
{
    if (Chat* chat = chatById(chatId))
        chat->readUpTo[userId] = chat->messages.size();
}

void InternalChatStore::setMuted(const QString& chatId, const QString& userId, bool muted)
{
    if (Chat* chat = chatById(chatId))
        chat->muted[userId] = muted;
}

// Gives a copy, so later messages do not show up in it. Workspace and membership are not checked,
// so a test can look into any chat; an unknown id gives an empty list.
QList<InternalMessage> InternalChatStore::messagesOf(const QString& chatId) const
{
    for (const auto& chat : m_chats) {
        if (chat->id == chatId)
            return chat->messages;
    }
    return {};
}

// --- Reading -------------------------------------------------------------------------------------------

FakeReply InternalChatStore::list(const RecordedRequest& request) const
{
    QList<const Chat*> mine;
    for (const auto& chat : m_chats) {
        if (chat->workspaceId == request.workspaceId() && !roleOf(*chat, m_me).isEmpty())
            mine.append(chat.get());
    }
    // Newest conversation first, as a chat list reads.
    std::stable_sort(mine.begin(), mine.end(), [](const Chat* a, const Chat* b) {
        // A chat without messages gets an invalid time, which Qt orders before all valid ones, so
        // it ends up last. Chats last written to at 10:00, never and 12:00 come out as 12:00,
        // 10:00, never. The stable sort keeps ties in the order the chats were added.
        const QDateTime at = a->messages.isEmpty() ? QDateTime() : a->messages.last().createdAt;
        const QDateTime bt = b->messages.isEmpty() ? QDateTime() : b->messages.last().createdAt;
        return at > bt;
    });
    QList<InternalChatSummary> rows;
    for (const Chat* chat : mine)
        rows.append(summaryOf(*chat));
    return encoded(rows);
}

FakeReply InternalChatStore::unreadSummary(const RecordedRequest& request) const
{
    InternalUnreadSummary summary;
    for (const auto& chat : m_chats) {
        if (chat->workspaceId != request.workspaceId() || roleOf(*chat, m_me).isEmpty())
            continue;
        const int unread = unreadOf(*chat, false);
        // A muted chat counts in the first two totals but not in the unmuted one. With 3 unread in
        // an open chat and 2 in a muted one, the summary says 5 messages, 2 chats and 3 unmuted.
        summary.unreadMessages += unread;
        summary.unreadChats += unread > 0 ? 1 : 0;
        if (!chat->muted.value(m_me))
            summary.unreadMessagesUnmuted += unread;
    }
    return encoded(summary);
}

FakeReply InternalChatStore::directory(const RecordedRequest& request) const
{
    QList<DirectoryUser> colleagues;
    // value() gives an empty list for an unknown workspace without adding an entry. The caller is
    // left out, since a list of colleagues does not include oneself.
    for (const DirectoryUser& u : m_directory.value(request.workspaceId())) {
        if (u.id != m_me)
            colleagues.append(u);
    }
    return encoded(colleagues);
}

FakeReply InternalChatStore::detail(const RecordedRequest& request) const
{
    const Chat* chat = chatFor(request);
    return chat ? encoded(detailOf(*chat)) : notFound();
}

FakeReply InternalChatStore::messages(const RecordedRequest& request) const
{
    const Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    // The page is the half-open range from start to end, with the cursor message itself left out.
    // If m_pageSize were 20, a chat of 45 messages would give indexes 25 to 44 first; `before` set
    // to the id at 25 gives 5 to 24, and the id at 5 gives 0 to 4 with hasMore false.
    qsizetype end = chat->messages.size();
    const QString before = request.queryValue(u"before"_s);
    if (!before.isEmpty()) {
        const auto at = std::find_if(chat->messages.cbegin(), chat->messages.cend(),
                                     [&](const InternalMessage& m) { return m.id == before; });
        end = at - chat->messages.cbegin(); // an unknown cursor pages from the end: nothing older is known
        // For an unknown cursor the subtraction gives the full size, which would return the newest
        // page again. Setting end to 0 makes the page empty and hasMore false, so a client paging
        // back stops.
        if (at == chat->messages.cend())
            end = 0;
    }
    const qsizetype start = std::max<qsizetype>(0, end - m_pageSize);
    InternalMessagesPage page;
    page.messages = chat->messages.mid(start, end - start);
    page.hasMore = start > 0;
    page.users = usersOf(*chat, page.messages);
    return encoded(page);
}

// --- Writing -------------------------------------------------------------------------------------------

FakeReply InternalChatStore::create(const RecordedRequest& request)
{
    const QJsonObject body = request.jsonBody();
    const QString workspace = request.workspaceId();
    if (body.value(u"type"_s).toString() == u"direct"_s) {
        const QString other = body.value(u"user_id"_s).toString();
        if (!user(workspace, other))
            return FakeReply::json(404, R"({"message":"Không tìm thấy đồng nghiệp"})");
        // Two people share one direct chat per workspace: asking again returns the existing one
        // with its messages, so repeating the request creates no second chat.
        for (const auto& chat : m_chats) {
            if (chat->workspaceId == workspace && chat->type == u"direct"_s && !roleOf(*chat, m_me).isEmpty()
                && !roleOf(*chat, other).isEmpty())
                return encoded(detailOf(*chat));
        }
        // Neither side is an admin, so renaming the chat, adding members or changing roles is
        // refused with 403 in a direct chat.
        const QString id = addChat(workspace, u"direct"_s, std::nullopt, {{m_me, u"member"_s}, {other, u"member"_s}});
        return encoded(detailOf(*chatById(id)));
    }
    const QString name = body.value(u"name"_s).toString().trimmed();
    if (name.isEmpty())
        return FakeReply::json(400, R"({"message":"Tên nhóm không được để trống"})");
    // The creator comes first and is the only admin. Listing oneself in member_ids is harmless,
    // and unknown ids are skipped without an error, so a group may start with its creator alone.
    QList<QPair<QString, QString>> members{{m_me, u"admin"_s}};
    for (const QString& id : textsOf(body, u"member_ids"_s)) {
        if (id != m_me && user(workspace, id))
            members.append({id, u"member"_s});
    }
    const QString id = addChat(workspace, u"group"_s, name, members);
    Chat* chat = chatById(id);
    postSystem(*chat, u"created"_s, {});
    return encoded(detailOf(*chat));
}

FakeReply InternalChatStore::rename(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    // The role is checked before the name, so a member who is no admin gets 403 even for a blank
    // name.
    if (roleOf(*chat, m_me) != u"admin"_s)
        return refused(adminOnly);
    const QString name = request.jsonBody().value(u"name"_s).toString().trimmed();
    if (name.isEmpty())
        return FakeReply::json(400, R"({"message":"Tên nhóm không được để trống"})");
    chat->name = name;
    postSystem(*chat, u"renamed"_s, {});
    return encoded(detailOf(*chat));
}

FakeReply InternalChatStore::mute(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    // Only the caller's own setting changes. A missing or non-boolean "muted" reads as false and
    // so unmutes.
    chat->muted[m_me] = request.jsonBody().value(u"muted"_s).toBool();
    return ok();
}

FakeReply InternalChatStore::addMembers(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    if (roleOf(*chat, m_me) != u"admin"_s)
        return refused(adminOnly);
    QList<QString> added;
    // Members are appended inside the loop, so roleOf already sees an id added a moment ago:
    // ["u2","u2","ghost"] with an unknown "ghost" adds u2 once. Ids that are skipped cause no
    // error.
    for (const QString& id : textsOf(request.jsonBody(), u"user_ids"_s)) {
        if (roleOf(*chat, id).isEmpty() && user(chat->workspaceId, id)) {
            chat->members.append({id, u"member"_s});
            added.append(id);
        }
    }
    // The system message names only those who really joined. When nobody did, none is posted,
    // though the reply is still ok.
    if (!added.isEmpty())
        postSystem(*chat, u"members_added"_s, added);
    return ok();
}

FakeReply InternalChatStore::removeMember(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    // Segments are counted from the empty one before the first slash: in
    // /api/internal-chats/ic-1/members/u2 the chat is 3 and the member 5. Message routes have
    // their message id at 5 as well.
    const QString target = request.pathSegment(5);
    // Anyone may leave; only an admin removes someone else.
    if (target != m_me && roleOf(*chat, m_me) != u"admin"_s)
        return refused(adminOnly);
    // An unchanged size after the removal means the target was no member, so the 404 goes out
    // before a system message could be posted.
    const auto before = chat->members.size();
    chat->members.removeIf([&](const QPair<QString, QString>& m) { return m.first == target; });
    if (chat->members.size() == before)
        return FakeReply::json(404, R"({"message":"Không tìm thấy thành viên"})");
    postSystem(*chat, target == m_me ? u"member_left"_s : u"member_removed"_s, {target});
    return ok();
}

FakeReply InternalChatStore::setRole(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    if (roleOf(*chat, m_me) != u"admin"_s)
        return refused(adminOnly);
    const QString target = request.pathSegment(5);
    const QString role = request.jsonBody().value(u"role"_s).toString();
    // Other code compares roles with these exact words, so anything else, a missing role included,
    // is turned away before the member is looked up.
    if (role != u"admin"_s && role != u"member"_s)
        return FakeReply::json(400, R"({"message":"Vai trò không hợp lệ"})");
    for (auto& m : chat->members) {
        if (m.first == target) {
            m.second = role;
            postSystem(*chat, u"role_changed"_s, {target});
            return ok();
        }
    }
    return FakeReply::json(404, R"({"message":"Không tìm thấy thành viên"})");
}

FakeReply InternalChatStore::send(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    const QJsonObject body = request.jsonBody();
    InternalMessage message;
    message.senderId = m_me;
    message.type = body.value(u"type"_s).toString(u"text"_s);
    message.content = body.value(u"content"_s).toString();
    message.mediaUrl = textOf(body, u"media_url"_s);
    // An absent key leaves mediaUrls unset, while an empty array gives a list that is set but
    // empty.
    if (body.contains(u"media_urls"_s))
        message.mediaUrls = textsOf(body, u"media_urls"_s);
    message.fileName = textOf(body, u"file_name"_s);
    // The quote is a copy taken now, so deleting the quoted message later does not alter it. An id
    // not found in this chat is dropped and the message is sent without a quote.
    if (const auto replyId = textOf(body, u"reply_to_id"_s)) {
        for (const InternalMessage& quoted : std::as_const(chat->messages)) {
            if (quoted.id == *replyId) {
                message.replyTo = InternalMessage::Reply{quoted.id, quoted.senderId, quoted.previewText(),
                                                         quoted.deleted};
                break;
            }
        }
    }
    // Unknown ids are left out. If none is known, mentions is set but empty, which differs from a
    // request without the key.
    if (body.contains(u"mentions"_s)) {
        QList<InternalMessage::Mention> named;
        for (const QString& id : textsOf(body, u"mentions"_s)) {
            if (const auto u = user(chat->workspaceId, id))
                named.append({id, u->name});
        }
        message.mentions = named;
    }
    const InternalMessage stored = append(*chat, std::move(message));
    // Set after the append so that the count includes the new message: with 4 messages before, the
    // position becomes 5 and one's own message is not left beyond it.
    chat->readUpTo[m_me] = chat->messages.size();
    return encoded(stored);
}

FakeReply InternalChatStore::deleteMessage(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    const QString id = request.pathSegment(5);
    for (InternalMessage& m : chat->messages) {
        if (m.id != id)
            continue;
        // Being an admin does not help here: only the sender may delete a message.
        if (m.senderId != m_me)
            return refused(u"Bạn chỉ có thể xoá tin nhắn của chính mình"_s);
        // The entry stays in the list as a marker. Taking it out would shift the later messages
        // against the counts in readUpTo and make its id an unknown paging cursor. Deleting it
        // again gives 204 once more.
        m.deleted = true;
        m.content.clear();
        m.mediaUrl.reset();
        m.mediaUrls.reset();
        return FakeReply::empty(204);
    }
    return FakeReply::json(404, R"({"message":"Không tìm thấy tin nhắn"})");
}

FakeReply InternalChatStore::react(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    const QString id = request.pathSegment(5);
    const std::optional<QString> emoji = textOf(request.jsonBody(), u"emoji"_s);
    for (InternalMessage& m : chat->messages) {
        if (m.id != id)
            continue;
        // The work is done on a copy, so m keeps its old reactions until the result is assigned
        // below.
        QList<InternalMessage::Reaction> reactions = m.reactions.value_or(QList<InternalMessage::Reaction>{});
        const std::optional<QString> had = m.myReaction(m_me);
        // The caller is taken out everywhere first, so a member holds at most one reaction. Say
        // "like" has [me, u2]. Sending "like" again leaves [u2]; sending "heart" leaves "like"
        // [u2] and adds "heart" [me]; sending null leaves [u2].
        for (auto& r : reactions)
            r.userIds.removeAll(m_me);
        // An emoji nobody uses any more is dropped, so clients do not get one with no users.
        reactions.removeIf([](const InternalMessage::Reaction& r) { return r.userIds.isEmpty(); });
        // The same emoji again takes it away; another one replaces the member's earlier choice.
        if (emoji && emoji != had) {
            auto at = std::find_if(reactions.begin(), reactions.end(),
                                   [&](const InternalMessage::Reaction& r) { return r.emoji == *emoji; });
            if (at == reactions.end())
                reactions.append({*emoji, {m_me}});
            else
                at->userIds.append(m_me);
        }
        // Once the last reaction is gone the message's field is unset again, as before the first
        // one; the reply still carries the list, then empty.
        m.reactions = reactions.isEmpty() ? std::nullopt : std::optional(reactions);
        ReactionResult result{m.id, reactions, usersOf(*chat, {m})};
        return encoded(result);
    }
    return FakeReply::json(404, R"({"message":"Không tìm thấy tin nhắn"})");
}

FakeReply InternalChatStore::read(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    // Reads up to the newest message, whatever the request body says.
    chat->readUpTo[m_me] = chat->messages.size();
    return FakeReply::empty(204);
}

} // namespace marovelle::fakes
