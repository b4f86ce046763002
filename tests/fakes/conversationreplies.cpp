/*
 * Supplies canned conversation replies twice, as the JSON a server would send and as the objects
 * that JSON should decode to, and installs the JSON on a fake service. Fixed routes return the
 * same text each time, while others build their reply from the request's body or path. Nothing is
 * stored between requests: a message that was sent does not show up in the message list
 * afterwards. The JSON and the object of each pair have to be changed together.
 */
#include "conversationreplies.h"

#include "fakeservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

// The trailing Z makes the result UTC, and a fraction such as .250 is kept as milliseconds. A text
// that does not parse gives an invalid QDateTime.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// Also serves as the first entry of conversationsJson(), so an edit here changes the list as well.
QByteArray ConversationReplies::conversationJson()
{
    return R"({"id":"c-hoa","status":"open","channel_id":"ch-zalo","channel_type":"zalo_oa","channel_name":"Zalo OA Tiệm Bánh Lan",)"
           R"("contact_id":"ct-hoa","contact_name":"Trần Thị Hoa","contact_phone":"0912345678","contact_is_group":false,)"
           R"("last_message":"Bánh kem dâu còn không chị?","last_message_type":"text",)"
           R"("last_message_at":"2024-05-01T09:30:00Z","unread_count":2})";
}

Conversation ConversationReplies::conversation()
{
    // Fields not assigned below keep their defaults, in line with the keys the JSON leaves out.
    Conversation c;
    c.id = conversationId();
    c.status = ConversationStatus::Open;
    c.channelId = u"ch-zalo"_s;
    c.channelType = u"zalo_oa"_s;
    c.channelName = u"Zalo OA Tiệm Bánh Lan"_s;
    c.contactId = u"ct-hoa"_s;
    c.contactName = u"Trần Thị Hoa"_s;
    c.contactPhone = u"0912345678"_s;
    c.contactIsGroup = false;
    c.lastMessage = u"Bánh kem dâu còn không chị?"_s;
    c.lastMessageType = u"text"_s;
    c.lastMessageAt = at("2024-05-01T09:30:00Z");
    c.unreadCount = 2;
    return c;
}

QByteArray ConversationReplies::conversationsJson()
{
    // The second entry is sparse on purpose of coverage: it has no channel id, contact id, phone
    // or last message, so those keys have to be optional when decoding.
    return R"({"data":[)" + conversationJson() +
           R"(,{"id":"c-minh","status":"pending","channel_type":"facebook","contact_name":"Lê Minh",)"
           R"("last_message_at":"2024-05-01T08:00:00Z","unread_count":0}],"total":2,"page":1,"limit":20})";
}

QByteArray ConversationReplies::messagesJson()
{
    // Newest first, from 09:30 down to 09:10. The middle message alone has a status, a reaction
    // and a time with milliseconds.
    return R"({"data":[)"
           R"({"id":"m-3","conversation_id":"c-hoa","sender_type":"contact","content":"Bánh kem dâu còn không chị?",)"
           R"("message_type":"text","created_at":"2024-05-01T09:30:00Z"},)"
           R"({"id":"m-2","conversation_id":"c-hoa","sender_type":"agent","content":"Dạ chào chị ạ","message_type":"text",)"
           R"("status":"read","created_at":"2024-05-01T09:20:00.250Z","reactions":[{"icon":"/-heart","reactor_name":"Trần Thị Hoa"}]},)"
           R"({"id":"m-1","conversation_id":"c-hoa","sender_type":"contact","content":"Chào shop","message_type":"text",)"
           R"("created_at":"2024-05-01T09:10:00Z"}],"total":3,"page":1,"limit":40})";
}

Paged<Message> ConversationReplies::messages()
{
    // Sets what the three messages have in common. The message type is left at its default,
    // although the JSON spells out "text".
    auto message = [](const char* id, SenderType sender, const QString& content, const char* time) {
        Message m;
        m.id = QString::fromLatin1(id);
        m.conversationId = conversationId();
        m.senderType = sender;
        m.content = content;
        m.createdAt = at(time);
        return m;
    };
    Message reply = message("m-2", SenderType::Agent, u"Dạ chào chị ạ"_s, "2024-05-01T09:20:00.250Z");
    reply.status = MessageStatus::Read;
    reply.reactions = {MessageReaction{u"/-heart"_s, u"Trần Thị Hoa"_s}};
    // Same order as in the JSON, followed by its total, page and limit: 3, 1 and 40.
    return Paged<Message>{{message("m-3", SenderType::Contact, u"Bánh kem dâu còn không chị?"_s, "2024-05-01T09:30:00Z"),
                           reply, message("m-1", SenderType::Contact, u"Chào shop"_s, "2024-05-01T09:10:00Z")},
                          3, 1, 40};
}

QByteArray ConversationReplies::uploadResultJson()
{
    return R"({"url":"https://cdn.example.vn/chat/photo-1.jpg","name":"photo.jpg","type":"image/jpeg","size":3})";
}

UploadResult ConversationReplies::uploadResult()
{
    // The counterpart of uploadResultJson(), including the size of 3.
    return UploadResult{uploadedUrl(), u"photo.jpg"_s, u"image/jpeg"_s, 3};
}

void ConversationReplies::install(FakeService& fake)
{
    fake.on("GET", u"/api/conversations"_s, FakeReply::json(conversationsJson()));
    fake.on("GET", u"/api/conversations/*"_s, FakeReply::json(conversationJson()));
    fake.on("GET", u"/api/conversations/*/messages"_s, FakeReply::json(messagesJson()));
    fake.onRequest("POST", u"/api/conversations/*/messages"_s, [](const RecordedRequest& request) {
        const QJsonObject sent = request.jsonBody();
        // The reply echoes the content and type that were sent, under a fixed id and time.
        // Splitting /api/conversations/c-hoa/messages at the slashes gives an empty first part,
        // then api, conversations and c-hoa, so the conversation's id is at index 3.
        QJsonObject stored{{u"id"_s, u"m-sent"_s},
                           {u"conversation_id"_s, QString::fromUtf8(request.path.split('/').value(3))},
                           {u"sender_type"_s, u"agent"_s},
                           {u"content"_s, sent.value(u"content"_s)},
                           {u"message_type"_s, sent.value(u"message_type"_s)},
                           {u"status"_s, u"sent"_s},
                           {u"created_at"_s, u"2024-05-01T10:00:00Z"_s}};
        // Copied only when present, so a message without media has no such key instead of a null
        // one.
        if (sent.contains(u"media_url"_s))
            stored.insert(u"media_url"_s, sent.value(u"media_url"_s));
        return FakeReply::json(compact(stored));
    });
    fake.onRequest("POST", u"/api/conversations/*/messages/*/react"_s, [](const RecordedRequest& request) {
        const QJsonObject reaction{{u"icon"_s, request.jsonBody().value(u"icon"_s)}, {u"reactor_name"_s, u"Bạn"_s}};
        // The list holds just the reaction from this request; earlier ones are not added to it.
        return FakeReply::json(compact(QJsonObject{{u"reactions"_s, QJsonArray{reaction}}}));
    });
    fake.on("POST", u"/api/conversations/*/read"_s, FakeReply::empty(204));
    fake.on("PATCH", u"/api/conversations/*/status"_s, FakeReply::empty(204));
    fake.on("DELETE", u"/api/conversations/*/messages/*"_s, FakeReply::empty(204));
    fake.onRequest("PATCH", u"/api/conversations/*/contact-name"_s, [](const RecordedRequest& request) {
        // Echoes the new name, but conversationJson() keeps the old one, so reading the
        // conversation again does not show the rename.
        return FakeReply::json(compact(QJsonObject{{u"contact_name"_s, request.jsonBody().value(u"name"_s)}}));
    });
    // Worked out once and copied into the handler below, so the service's base address has to be
    // settled before install() is called.
    const QString storage = fake.baseUrl().toString() + u"/storage/"_s;
    fake.onRequest("POST", u"/api/upload/presign"_s, [storage](const RecordedRequest& request) {
        const QString name = request.jsonBody().value(u"filename"_s).toString();
        // The encoding keeps the file name within one path segment: a/b.jpg becomes a%2Fb.jpg.
        const QJsonObject presign{{u"upload_url"_s, storage + QString::fromLatin1(QUrl::toPercentEncoding(name))},
                                  {u"headers"_s, QJsonObject{{u"Content-Type"_s, request.jsonBody().value(u"content_type"_s)}}},
                                  {u"url"_s, uploadedUrl()}};
        return FakeReply::json(compact(presign));
    });
    // Accepts the upload that follows a presign reply, without keeping its bytes.
    fake.on("PUT", u"/storage/*"_s, FakeReply::empty(200));
    fake.on("POST", u"/api/upload"_s, FakeReply::json(uploadResultJson()));
}

} // namespace marovelle::fakes
