#pragma once

#include "conversations/conversation.h"
#include "conversations/message.h"
#include "chat/uploadresult.h"
#include "foundation/paged.h"

class QByteArray;

namespace marovelle::fakes {

class FakeService;

// Typical replies of the conversation and upload endpoints, each as the JSON the service sends and, where a
// test compares, as the record it must decode to. install() scripts them all under /api on a FakeService
// (routes of a test added later override them):
//   - the list: conversationsJson() (two conversations, total 2) for any query;
//   - one conversation: conversationJson() for any id;
//   - messages: messagesJson() (three messages, newest first, total 3) for any conversation;
//   - sending: the stored copy of what was sent, id "m-sent", status "sent";
//   - reacting: {"reactions":[{"icon":<sent icon>,"reactor_name":"Bạn"}]};
//   - read, status, delete: 204 with no body;
//   - rename: {"contact_name": <sent name>};
//   - upload: a presign whose upload address is the fake's own "/storage/<file name>" (PUT answers 200) and
//     whose stored address is uploadedUrl(); the multipart "/api/upload" answers uploadResultJson().
class ConversationReplies {
public:
    static QString conversationId() { return QStringLiteral("c-hoa"); }
    static QString uploadedUrl() { return QStringLiteral("https://cdn.example.vn/chat/photo-1.jpg"); }

    static QByteArray conversationJson();
    static Conversation conversation();
    static QByteArray conversationsJson();
    static QByteArray messagesJson();
    static Paged<Message> messages();
    static QByteArray uploadResultJson();
    static UploadResult uploadResult();

    static void install(FakeService& fake);

    ConversationReplies() = delete;
};

} // namespace marovelle::fakes
