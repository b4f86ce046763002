/*
 * Turns each chat operation into one HTTP call through the API client and unwraps the reply.
 * Requests with content fill a small body struct whose fields() maps members to JSON keys, and
 * paths start from conversationPath(). Nothing is kept between calls. The client is held by
 * reference across the wait, so it must outlive every call, while the other arguments are taken by
 * value and live in the coroutine.
 */
#include "conversationendpoints.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"
#include "foundation/trimming.h"

using namespace Qt::StringLiterals;

namespace marovelle::chatapi {

namespace {

// A plain text fills two members, a photo three: its URL stands in both content and mediaUrl.
struct MessageBody {
    QString content;
    QString messageType;
    std::optional<QString> mediaUrl;         // optional members are left out of the body when absent
    std::optional<QString> replyToMessageId;
    static constexpr auto fields()
    {
        return std::tuple{json::field("content", &MessageBody::content),
                          json::field("messageType", &MessageBody::messageType),
                          json::field("mediaUrl", &MessageBody::mediaUrl),
                          json::field("replyToMessageId", &MessageBody::replyToMessageId)};
    }
};

struct ReactBody {
    QString icon;
    static constexpr auto fields() { return std::tuple{json::field("icon", &ReactBody::icon)}; }
};

// Optional, so that a reply without the list still decodes.
struct ReactReply {
    std::optional<QList<MessageReaction>> reactions;
    static constexpr auto fields() { return std::tuple{json::field("reactions", &ReactReply::reactions)}; }
};

struct StatusBody {
    ConversationStatus status = ConversationStatus::Open;
    static constexpr auto fields() { return std::tuple{json::field("status", &StatusBody::status)}; }
};

struct NameBody {
    QString name;
    static constexpr auto fields() { return std::tuple{json::field("name", &NameBody::name)}; }
};

// Not optional, unlike the list in ReactReply: a rename whose reply lacks the name counts as
// failed, since there would be nothing to show as saved.
struct NameReply {
    QString contactName;
    static constexpr auto fields() { return std::tuple{json::field("contactName", &NameReply::contactName)}; }
};

// The id is encoded as a single segment, so a slash inside it cannot lead to another path. Callers
// append their own suffix, such as "/messages".
QString conversationPath(const QString& id)
{
    return u"/conversations/"_s + api::segment(id);
}

} // namespace

// Page 1, limit 20, no status and the search " lan " give page=1, limit=20 and search=lan.
QCoro::Task<Paged<Conversation>> conversations(APIClient& api, std::optional<ConversationStatus> status,
                                               std::optional<QString> search, int page, int limit)
{
    Query query{{u"page"_s, QString::number(page)}, {u"limit"_s, QString::number(limit)}};
    // Without a status the parameter is left out, so the list is not narrowed by one.
    if (status)
        query.append({u"status"_s, json::rawValue(*status)});
    if (search) {
        const QString trimmed = trimSpacesAndTabs(*search);
        // A search of blanks only is treated like no search, not sent as an empty filter.
        if (!trimmed.isEmpty())
            query.append({u"search"_s, trimmed});
    }
    co_return co_await api.json<Paged<Conversation>>(u"GET"_s, u"/conversations"_s, std::move(query));
}

QCoro::Task<Conversation> conversation(APIClient& api, QString id)
{
    co_return co_await api.json<Conversation>(u"GET"_s, conversationPath(id));
}

QCoro::Task<Paged<Message>> messages(APIClient& api, QString conversationId, int page, int limit)
{
    // Since peeking leaves the unread state alone, a chat becomes read only through the separate
    // markRead() call.
    Query query{{u"page"_s, QString::number(page)}, {u"limit"_s, QString::number(limit)}, {u"peek"_s, u"1"_s}};
    co_return co_await api.json<Paged<Message>>(u"GET"_s, conversationPath(conversationId) + u"/messages"_s,
                                                std::move(query));
}

// Returns the stored message, with the id the service gave it, which the chat then shows in place
// of its local one.
QCoro::Task<Message> sendMessage(APIClient& api, QString conversationId, QString content, QString type,
                                 std::optional<QString> mediaUrl, std::optional<QString> replyToMessageId)
{
    // A named body: GCC 12 destroys a braced temporary inside a co_await expression twice.
    MessageBody body{std::move(content), std::move(type), std::move(mediaUrl), std::move(replyToMessageId)};
    // Left empty: it only fills the place before the body argument. The calls below do the same.
    Query query;
    co_return co_await api.json<Message>(u"POST"_s, conversationPath(conversationId) + u"/messages"_s,
                                         std::move(query), std::move(body));
}

// Conversation and message ids are encoded separately, each as its own path segment.
QCoro::Task<QList<MessageReaction>> react(APIClient& api, QString conversationId, QString messageId, QString icon)
{
    ReactBody body{std::move(icon)};
    Query query;
    const ReactReply reply = co_await api.json<ReactReply>(
        u"POST"_s, conversationPath(conversationId) + u"/messages/"_s + api::segment(messageId) + u"/react"_s,
        std::move(query), std::move(body));
    // A missing list becomes an empty one, so callers need not tell the two apart.
    co_return reply.reactions.value_or(QList<MessageReaction>{});
}

// Posts an empty body and drops the reply's content; success is simply the absence of an
// exception.
QCoro::Task<> markRead(APIClient& api, QString conversationId)
{
    EmptyBody body;
    Query query;
    co_await api.json<EmptyResponse>(u"POST"_s, conversationPath(conversationId) + u"/read"_s, std::move(query),
                                     std::move(body));
}

// The body holds the status alone, so no other field of the conversation is sent along.
QCoro::Task<> setStatus(APIClient& api, QString conversationId, ConversationStatus status)
{
    StatusBody body{status};
    Query query;
    co_await api.json<EmptyResponse>(u"PATCH"_s, conversationPath(conversationId) + u"/status"_s, std::move(query),
                                     std::move(body));
}

// Passes neither query nor body: the path alone names what to delete.
QCoro::Task<> deleteMessage(APIClient& api, QString conversationId, QString messageId)
{
    co_await api.json<EmptyResponse>(u"DELETE"_s,
                                     conversationPath(conversationId) + u"/messages/"_s + api::segment(messageId));
}

QCoro::Task<QString> renameContact(APIClient& api, QString conversationId, QString name)
{
    NameBody body{std::move(name)};
    Query query;
    const NameReply reply = co_await api.json<NameReply>(
        u"PATCH"_s, conversationPath(conversationId) + u"/contact-name"_s, std::move(query), std::move(body));
    // The caller gets the name from the reply, not the one it sent, in case the service stored it
    // differently.
    co_return QString(reply.contactName);
}

} // namespace marovelle::chatapi
