/*
 * Turns each internal chat operation into one HTTP request through the API client and decodes the
 * JSON reply into the type the caller awaits. A coroutine builds its path from the helpers below,
 * fills a small body struct whose fields() names the JSON keys, and moves both into api.json.
 * Calls whose reply carries nothing for the caller ask for EmptyResponse. Nothing is kept between
 * calls; the client is held by reference, so it must outlive the task, while ids and texts are
 * taken by value and live in the coroutine itself.
 */
#include "internalchatendpoints.h"

#include "api/apiclient.h"
#include "api/apierror.h"
#include "api/pathsegment.h"

using namespace Qt::StringLiterals;

namespace marovelle::internalchatapi {

namespace {

// Sending several images waits for the service to take every address.
constexpr double imagesTimeoutSeconds = 30;

// The body structs are filled by position, so the order of their members matters: type and name
// are both strings, and swapping them would still compile.
struct GroupBody {
    QString type;
    QString name;
    QList<QString> memberIds;
    static constexpr auto fields()
    {
        return std::tuple{json::field("type", &GroupBody::type), json::field("name", &GroupBody::name),
                          json::field("memberIds", &GroupBody::memberIds)};
    }
};

// Posted to the same path as GroupBody; the type value and the other keys tell the two requests
// apart.
struct DirectBody {
    QString type;
    QString userId;
    static constexpr auto fields()
    {
        return std::tuple{json::field("type", &DirectBody::type), json::field("userId", &DirectBody::userId)};
    }
};

struct NameBody {
    QString name;
    static constexpr auto fields() { return std::tuple{json::field("name", &NameBody::name)}; }
};

struct MutedBody {
    bool muted = false;
    static constexpr auto fields() { return std::tuple{json::field("muted", &MutedBody::muted)}; }
};

struct MembersBody {
    QList<QString> userIds;
    static constexpr auto fields() { return std::tuple{json::field("userIds", &MembersBody::userIds)}; }
};

struct RoleBody {
    QString role;
    static constexpr auto fields() { return std::tuple{json::field("role", &RoleBody::role)}; }
};

struct ReactBody {
    std::optional<QString> emoji; // left out when absent: the body is then {}
    static constexpr auto fields() { return std::tuple{json::field("emoji", &ReactBody::emoji)}; }
};

// mediaUrl, fileName and replyToId share one type and are filled by position in sendMessage, so
// reordering them here would silently send values under the wrong keys.
struct MessageBody {
    QString type;
    QString content;
    std::optional<QString> mediaUrl;
    std::optional<QString> fileName;
    std::optional<QString> replyToId;
    std::optional<QList<QString>> mentions; // absent rather than empty
    static constexpr auto fields()
    {
        using B = MessageBody;
        return std::tuple{json::field("type", &B::type),         json::field("content", &B::content),
                          json::field("mediaUrl", &B::mediaUrl), json::field("fileName", &B::fileName),
                          json::field("replyToId", &B::replyToId), json::field("mentions", &B::mentions)};
    }
};

// Goes to the same path as MessageBody but can carry several addresses. mediaUrl is not optional
// here, which is why sendImages needs at least one address.
struct ImagesBody {
    QString type;
    QString content;
    QString mediaUrl;
    std::optional<QList<QString>> mediaUrls;
    std::optional<QString> replyToId;
    static constexpr auto fields()
    {
        using B = ImagesBody;
        return std::tuple{json::field("type", &B::type), json::field("content", &B::content),
                          json::field("mediaUrl", &B::mediaUrl), json::field("mediaUrls", &B::mediaUrls),
                          json::field("replyToId", &B::replyToId)};
    }
};

// The base of every path that names a chat. Encoding keeps a slash inside an id from adding a path
// level.
QString chatPath(const QString& id)
{
    return u"/internal-chats/"_s + api::segment(id);
}

// For chat "c1" and message "m2" this gives "/internal-chats/c1/messages/m2".
QString messagePath(const QString& chatId, const QString& messageId)
{
    return chatPath(chatId) + u"/messages/"_s + api::segment(messageId);
}

QString memberPath(const QString& chatId, const QString& userId)
{
    return chatPath(chatId) + u"/members/"_s + api::segment(userId);
}

} // namespace

QCoro::Task<QList<InternalChatSummary>> chats(APIClient& api)
{
    co_return co_await api.json<QList<InternalChatSummary>>(u"GET"_s, u"/internal-chats"_s);
}

QCoro::Task<InternalUnreadSummary> unreadSummary(APIClient& api)
{
    co_return co_await api.json<InternalUnreadSummary>(u"GET"_s, u"/internal-chats/unread-summary"_s);
}

QCoro::Task<QList<DirectoryUser>> directory(APIClient& api)
{
    co_return co_await api.json<QList<DirectoryUser>>(u"GET"_s, u"/internal-chats/directory"_s);
}

QCoro::Task<InternalChatDetail> createGroup(APIClient& api, QString name, QList<QString> memberIds)
{
    // A named body: GCC 12 destroys a braced temporary inside a co_await expression twice.
    GroupBody body{u"group"_s, std::move(name), std::move(memberIds)};
    Query query;
    co_return co_await api.json<InternalChatDetail>(u"POST"_s, u"/internal-chats"_s, std::move(query),
                                                    std::move(body));
}

// Creates through the same POST as createGroup, with one user id in place of a name and a member
// list.
QCoro::Task<InternalChatDetail> openDirectChat(APIClient& api, QString userId)
{
    // Named for the same reason as the body in createGroup; the other calls with a body follow
    // this pattern too.
    DirectBody body{u"direct"_s, std::move(userId)};
    Query query;
    co_return co_await api.json<InternalChatDetail>(u"POST"_s, u"/internal-chats"_s, std::move(query),
                                                    std::move(body));
}

QCoro::Task<InternalChatDetail> chatDetail(APIClient& api, QString id)
{
    co_return co_await api.json<InternalChatDetail>(u"GET"_s, chatPath(id));
}

// The body holds the name alone, and the reply is the whole chat detail, so a caller can replace
// its copy with it.
QCoro::Task<InternalChatDetail> renameChat(APIClient& api, QString id, QString name)
{
    NameBody body{std::move(name)};
    Query query;
    co_return co_await api.json<InternalChatDetail>(u"PATCH"_s, chatPath(id), std::move(query), std::move(body));
}

// Sends the wanted state rather than a toggle, so repeating the call with the same value asks for
// the same result.
QCoro::Task<> setChatMuted(APIClient& api, QString id, bool muted)
{
    MutedBody body{muted};
    Query query;
    co_await api.json<EmptyResponse>(u"PUT"_s, chatPath(id) + u"/mute"_s, std::move(query), std::move(body));
}

QCoro::Task<> addMembers(APIClient& api, QString chatId, QList<QString> userIds)
{
    MembersBody body{std::move(userIds)};
    Query query;
    co_await api.json<EmptyResponse>(u"POST"_s, chatPath(chatId) + u"/members"_s, std::move(query), std::move(body));
}

QCoro::Task<> removeMember(APIClient& api, QString chatId, QString userId)
{
    co_await api.json<EmptyResponse>(u"DELETE"_s, memberPath(chatId, userId));
}

// Shares its path with removeMember; the HTTP method alone tells the two apart.
QCoro::Task<> setMemberRole(APIClient& api, QString chatId, QString userId, QString role)
{
    RoleBody body{std::move(role)};
    Query query;
    co_await api.json<EmptyResponse>(u"PATCH"_s, memberPath(chatId, userId), std::move(query), std::move(body));
}

QCoro::Task<InternalMessagesPage> messages(APIClient& api, QString chatId, std::optional<QString> before)
{
    Query query;
    // Without a cursor the parameter is left out altogether; a cursor that is present but empty is
    // still sent.
    if (before)
        query.append({u"before"_s, *before});
    co_return co_await api.json<InternalMessagesPage>(u"GET"_s, chatPath(chatId) + u"/messages"_s, std::move(query));
}

QCoro::Task<InternalMessage> sendMessage(APIClient& api, QString chatId, QString type, QString content,
                                         std::optional<QString> mediaUrl, std::optional<QString> fileName,
                                         std::optional<QString> replyToId, QList<QString> mentions)
{
    // The list is tested for emptiness before it is moved from. An empty one becomes nullopt,
    // which leaves the "mentions" key out of the body instead of sending [].
    MessageBody body{std::move(type),      std::move(content),   std::move(mediaUrl),
                     std::move(fileName),  std::move(replyToId),
                     mentions.isEmpty() ? std::nullopt : std::optional<QList<QString>>(std::move(mentions))};
    Query query;
    co_return co_await api.json<InternalMessage>(u"POST"_s, chatPath(chatId) + u"/messages"_s, std::move(query),
                                                 std::move(body));
}

QCoro::Task<InternalMessage> sendImages(APIClient& api, QString chatId, QList<QString> urls,
                                        std::optional<QString> replyToId)
{
    // Must stay ahead of urls.first(), which requires a non-empty list. As this is a coroutine,
    // the error reaches the caller when the task is awaited, not at the call.
    if (urls.isEmpty())
        throw APIError(0, u"Không có ảnh để gửi"_s);
    // One address "a" gives mediaUrl "a" and no mediaUrls; "a" and "b" give mediaUrl "a" and
    // mediaUrls ["a", "b"], so the first address appears in both.
    ImagesBody body{u"image"_s, QString(), urls.first(),
                    urls.size() >= 2 ? std::optional<QList<QString>>(urls) : std::nullopt, std::move(replyToId)};
    Query query;
    // The last argument replaces the client's usual timeout for this request.
    co_return co_await api.json<InternalMessage>(u"POST"_s, chatPath(chatId) + u"/messages"_s, std::move(query),
                                                 std::move(body), imagesTimeoutSeconds);
}

// Returns no updated message, so the caller has to mark its own copy as deleted.
QCoro::Task<> deleteMessage(APIClient& api, QString chatId, QString messageId)
{
    co_await api.json<EmptyResponse>(u"DELETE"_s, messagePath(chatId, messageId));
}

// The reply carries the message's reactions and, when present, the user cards that belong to them.
QCoro::Task<ReactionResult> react(APIClient& api, QString chatId, QString messageId, std::optional<QString> emoji)
{
    ReactBody body{std::move(emoji)};
    Query query;
    co_return co_await api.json<ReactionResult>(u"PUT"_s, messagePath(chatId, messageId) + u"/reactions"_s,
                                                std::move(query), std::move(body));
}

// The request names the chat and no message, so it covers the chat as a whole.
QCoro::Task<> markRead(APIClient& api, QString chatId)
{
    EmptyBody body;
    Query query;
    co_await api.json<EmptyResponse>(u"POST"_s, chatPath(chatId) + u"/read"_s, std::move(query), std::move(body));
}

} // namespace marovelle::internalchatapi
