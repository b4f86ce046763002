/*
 * Checks the chat service's HTTP calls byte for byte against a fake server: what goes out, and
 * what is made of the reply. The fixture installs standard replies, sets a workspace and records
 * request timeouts; tables then hold calls as functions, so that one loop can run them all under
 * the same checks. Single tests cover id escaping and the retry after a 401. The last test needs
 * no server: it calls the service interface's own default methods through a minimal
 * implementation.
 */
#include "api/apitestfixture.h"
#include "conversations/apichatservice.h"
#include "conversations/conversationendpoints.h"
#include "fakes/conversationreplies.h"
#include "fakes/reportcapture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::ConversationReplies;
using marovelle::fakes::FakeReply;
using marovelle::testing::await;

namespace {

class ConversationEndpoints : public marovelle::testing::ApiTest {
protected:
    // The base set-up goes first, since the lines after it work on its server and client. The
    // workspace set here is the one expected later in the X-Workspace-Id header.
    void SetUp() override
    {
        ApiTest::SetUp();
        ConversationReplies::install(service);
        client->setWorkspace(u"ws-own"_s);
        chat = std::make_unique<APIChatService>(*client);
        // Timeouts are not part of what the server receives, so they are noted on the client's
        // side.
        client->setRequestObserver([this](const HttpRequest& request) { timeouts.append(request.timeoutSeconds); });
    }

    // Turns a thrown APIError into a value, so a table can state whether a call fails. No value
    // means the call returned normally; an exception of another type passes through and fails the
    // test.
    std::optional<APIError> failureOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const APIError& e) {
            return e;
        }
        return std::nullopt;
    }

    std::unique_ptr<APIChatService> chat;
    // In seconds, one entry for an observed request. The fixture does not empty it between calls,
    // so a loop has to.
    QList<double> timeouts;
};

// Queries and bodies are compared as raw bytes, so the order of parameters and JSON keys counts
// too. Search text loses spaces and tabs at its ends and is left out when nothing remains: "an "
// goes as "an" and three spaces send no search, but a line break is not trimmed and goes as %0A.
TEST_F(ConversationEndpoints, EachEndpointSendsItsRequestAndReadsItsReply)
{
    const QString id = ConversationReplies::conversationId();
    const struct {
        const char* name;
        std::function<void()> call;
        QByteArray method;
        QByteArray path;
        QByteArray rawQuery;
        std::optional<QByteArray> body; // none: no body and no Content-Type
    } cases[] = {
        {"list without filters", [&] { await(chat->conversations(std::nullopt, std::nullopt, 1, 20)); }, "GET",
         "/api/conversations", "page=1&limit=20", std::nullopt},
        {"list with status and a search with a trailing space",
         [&] {
             // Page and search differ from the row above, so fixed values in the request would
             // show.
             const auto page = await(chat->conversations(ConversationStatus::Pending, u"an "_s, 2, 20));
             EXPECT_EQ(page.data.first(), ConversationReplies::conversation());
         },
         "GET", "/api/conversations", "page=2&limit=20&status=pending&search=an", std::nullopt},
        {"a search of three spaces is left out",
         [&] { await(chat->conversations(std::nullopt, u"   "_s, 1, 20)); }, "GET", "/api/conversations",
         "page=1&limit=20", std::nullopt},
        {"spaces and tabs around a word are trimmed",
         [&] { await(chat->conversations(std::nullopt, u" \tbánh\t "_s, 1, 20)); }, "GET", "/api/conversations",
         "page=1&limit=20&search=b%C3%A1nh", std::nullopt},
        {"a lone line break is sent unchanged",
         [&] { await(chat->conversations(std::nullopt, u"\n"_s, 1, 20)); }, "GET", "/api/conversations",
         "page=1&limit=20&search=%0A", std::nullopt},
        {"one conversation",
         [&] { EXPECT_EQ(await(chat->conversation(id)), ConversationReplies::conversation()); }, "GET",
         "/api/conversations/c-hoa", "", std::nullopt},
        {"messages always peek, also page 1",
         [&] { EXPECT_EQ(await(chat->messages(id, 1, 40)), ConversationReplies::messages()); }, "GET",
         "/api/conversations/c-hoa/messages", "page=1&limit=40&peek=1", std::nullopt},
        {"text message: exactly content and type",
         [&] { EXPECT_EQ(await(chat->sendMessage(id, u"Dạ"_s, u"text"_s, std::nullopt)).id, u"m-sent"_s); }, "POST",
         "/api/conversations/c-hoa/messages", "", R"({"content":"Dạ","message_type":"text"})"},
        {"empty content still goes",
         [&] { await(chat->sendMessage(id, QString(), u"text"_s, std::nullopt)); }, "POST",
         "/api/conversations/c-hoa/messages", "", R"({"content":"","message_type":"text"})"},
        {"with a media URL",
         [&] { await(chat->sendMessage(id, u"u"_s, u"image"_s, u"https://cdn.example.vn/p.jpg"_s)); }, "POST",
         "/api/conversations/c-hoa/messages", "",
         R"({"content":"u","media_url":"https://cdn.example.vn/p.jpg","message_type":"image"})"},
        {"with a reply id",
         [&] { await(chat->sendMessage(id, u"Dạ"_s, u"text"_s, std::nullopt, u"m-3"_s)); }, "POST",
         "/api/conversations/c-hoa/messages", "", R"({"content":"Dạ","message_type":"text","reply_to_message_id":"m-3"})"},
        {"react",
         [&] {
             // The icon goes out in the body, while the result is the list of reactions read from
             // the reply.
             EXPECT_EQ(await(chat->react(id, u"m-2"_s, u"/-heart"_s)),
                       (QList<MessageReaction>{{u"/-heart"_s, u"Bạn"_s}}));
         },
         "POST", "/api/conversations/c-hoa/messages/m-2/react", "", R"({"icon":"/-heart"})"},
        {"read", [&] { await(chat->markRead(id)); }, "POST", "/api/conversations/c-hoa/read", "", "{}"},
        {"status", [&] { await(chat->setStatus(id, ConversationStatus::Resolved)); }, "PATCH",
         "/api/conversations/c-hoa/status", "", R"({"status":"resolved"})"},
        {"delete", [&] { await(chat->deleteMessage(id, u"m-2"_s)); }, "DELETE",
         "/api/conversations/c-hoa/messages/m-2", "", std::nullopt},
        {"rename returns the saved name",
         [&] { EXPECT_EQ(await(chat->renameContact(id, u"Chị Hoa"_s)), u"Chị Hoa"_s); }, "PATCH",
         "/api/conversations/c-hoa/contact-name", "", R"({"name":"Chị Hoa"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records are emptied before the call, or the requests of earlier rows would count as
        // this row's.
        service.clearRequests();
        timeouts.clear();
        c.call();
        // Stops here on a wrong count, because first() must not be used on an empty list.
        ASSERT_EQ(service.requests().size(), 1);
        const auto& request = service.requests().first();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.rawQuery, c.rawQuery);
        EXPECT_EQ(request.header("Authorization"), "Bearer token-1");
        EXPECT_EQ(request.header("X-Workspace-Id"), "ws-own");
        // Comparing the whole list checks the 20 seconds and also that just one request was
        // observed.
        EXPECT_EQ(timeouts, QList<double>{20});
        // A body of "{}", as read marking sends, is still a body and needs its Content-Type. A row
        // without a body requires the header to be absent as well.
        if (c.body) {
            EXPECT_EQ(request.body, *c.body);
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        } else {
            EXPECT_TRUE(request.body.isEmpty());
            EXPECT_FALSE(request.hasHeader("Content-Type"));
        }
    }
}

// Sets how much a reply may lack. Calls that return nothing accept an empty or non-JSON 200. A
// reaction reply may leave its list out or null, giving an empty list, but a list of the wrong
// type fails. Renaming needs contact_name: a reply with "name" instead fails, and the name that
// was sent is not used in its place.
TEST_F(ConversationEndpoints, RepliesThatCarryLittleOrTheWrongThing)
{
    fakes::ReportCapture reports;
    const QString id = ConversationReplies::conversationId();
    const struct {
        const char* name;
        QByteArray method;
        // A * in a route stands for an id in the path.
        QString route;
        FakeReply reply;
        std::function<void()> call;
        bool fails;
    } cases[] = {
        {"react reply without reactions", "POST", u"/api/conversations/*/messages/*/react"_s, FakeReply::json("{}"),
         [&] { EXPECT_TRUE(await(chat->react(id, u"m-2"_s, u"A"_s)).isEmpty()); }, false},
        {"react reply with null reactions", "POST", u"/api/conversations/*/messages/*/react"_s,
         FakeReply::json(R"({"reactions":null})"),
         [&] { EXPECT_TRUE(await(chat->react(id, u"m-2"_s, u"A"_s)).isEmpty()); }, false},
        {"react reply with reactions of the wrong type", "POST", u"/api/conversations/*/messages/*/react"_s,
         FakeReply::json(R"({"reactions":"many"})"), [&] { await(chat->react(id, u"m-2"_s, u"A"_s)); }, true},
        {"read with an empty 200", "POST", u"/api/conversations/*/read"_s, FakeReply::empty(200),
         [&] { await(chat->markRead(id)); }, false},
        {"status with an empty 200", "PATCH", u"/api/conversations/*/status"_s, FakeReply::empty(200),
         [&] { await(chat->setStatus(id, ConversationStatus::Open)); }, false},
        {"delete with a body that is not JSON", "DELETE", u"/api/conversations/*/messages/*"_s,
         FakeReply{200, "ok", {}, 0, FakeReply::Behaviour::Respond}, [&] { await(chat->deleteMessage(id, u"m"_s)); },
         false},
        {"rename reply without contact_name", "PATCH", u"/api/conversations/*/contact-name"_s,
         FakeReply::json(R"({"name":"Chị Hoa"})"), [&] { await(chat->renameContact(id, u"Chị Hoa"_s)); }, true},
        {"a 404 arrives as it is", "GET", u"/api/conversations/*"_s,
         FakeReply::json(404, R"({"message":"Không tìm thấy hội thoại"})"),
         [&] { await(chatapi::conversation(*client, id)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the call, and in place of the standard reply for that route. Rows that share
        // a route, as the three for reactions do, replace one another's reply.
        service.on(c.method, c.route, c.reply);
        const std::optional<APIError> error = failureOf(c.call);
        EXPECT_EQ(error.has_value(), c.fails);
        // An error after a 200 can only come from reading the reply, so the message must be the
        // one for malformed data. Only its beginning is compared; the rest is left open.
        if (error && c.reply.status == 200) {
            EXPECT_TRUE(error->message().startsWith(u"Dữ liệu trả về không đúng định dạng"_s))
                << error->message().toStdString();
        }
        // Here the server's own status and text must reach the caller unchanged.
        if (error && c.reply.status == 404) {
            EXPECT_EQ(*error, APIError(404, u"Không tìm thấy hội thoại"_s));
        }
    }
}

// An id is escaped before it enters the path: / becomes %2F, ? becomes %3F and # becomes %23,
// while dots stay. Unescaped, "c/../admin?x#y" would add path segments and then start a query and
// a fragment.
TEST_F(ConversationEndpoints, IdsAreOneSegmentEach)
{
    const QString id = u"c/../admin?x#y"_s;
    await(chat->conversation(id));
    // Both ids in one path are escaped separately, so the slashes between them remain real
    // separators.
    await(chat->deleteMessage(id, u"m/1"_s));
    ASSERT_EQ(service.requests().size(), 2);
    EXPECT_EQ(service.requests()[0].path, "/api/conversations/c%2F..%2Fadmin%3Fx%23y");
    EXPECT_EQ(service.requests()[1].path, "/api/conversations/c%2F..%2Fadmin%3Fx%23y/messages/m%2F1");
}

// The caller sees only the second reply; the 401 is handled on the way and not thrown.
TEST_F(ConversationEndpoints, A401IsRetriedOnceWithAFreshToken)
{
    service.onSequence("POST", u"/api/conversations/*/messages"_s,
                       {FakeReply::json(401, R"({"message":"hết hạn"})"),
                        FakeReply::json(R"({"id":"m-9","created_at":"2024-05-01T10:00:00Z"})")});
    EXPECT_EQ(await(chat->sendMessage(u"c-1"_s, u"Dạ"_s, u"text"_s, std::nullopt)).id, u"m-9"_s);
    // Counts requests to this route alone, so whatever fetches the new token does not disturb the
    // expected two.
    const auto sent = service.requestsTo("POST", u"/api/conversations/*/messages"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer token-2");
    EXPECT_EQ(sent[0].body, sent[1].body) << "the same bytes go again";
}

// An implementation that offers only the required calls.
class MinimalService final : public ChatService {
public:
    // Contents received by the four-argument send, in call order; this shows whether the default
    // overload passed its call on.
    QList<std::optional<QString>> sent;
    QCoro::Task<Paged<Conversation>> conversations(std::optional<ConversationStatus>, std::optional<QString>, int,
                                                   int) override { co_return {}; }
    QCoro::Task<Conversation> conversation(QString) override { co_return {}; }
    QCoro::Task<Paged<Message>> messages(QString, int, int) override { co_return {}; }
    using ChatService::sendMessage;
    // Overriding this overload would hide the base's five-argument one from callers of this class,
    // hence the using declaration above.
    QCoro::Task<Message> sendMessage(QString, QString content, QString, std::optional<QString>) override
    {
        sent.append(content);
        co_return Message{};
    }
    QCoro::Task<> markRead(QString) override { co_return; }
    QCoro::Task<> setStatus(QString, ConversationStatus) override { co_return; }
    QCoro::Task<> deleteMessage(QString, QString) override { co_return; }
    // The progress handler is ignored, so a caller gets a result without any progress report.
    QCoro::Task<UploadResult> uploadImage(QByteArray, QString, QString, ProgressHandler) override
    {
        co_return UploadResult{u"u"_s, {}, {}, {}};
    }
};

// A default send drops the reply id but still delivers the message, whereas reacting and renaming
// throw, since dropping those would look like success.
TEST(ChatServiceDefaults, DropTheReplyRefuseReactAndRename)
{
    MinimalService minimal;
    // Calls go through the interface, as callers hold it, and reach the base's defaults wherever
    // the class overrides nothing.
    ChatService& service = minimal;
    await(service.sendMessage(u"c"_s, u"Dạ"_s, u"text"_s, std::nullopt, u"m-1"_s));
    EXPECT_EQ(minimal.sent.size(), 1);
    const APIError unsupported(0, u"Không hỗ trợ"_s);
    // The element type is spelled out because the two lambdas have different types and could not
    // form a list by themselves.
    for (auto call : std::initializer_list<std::function<void()>>{
             [&] { await(service.react(u"c"_s, u"m"_s, u"A"_s)); },
             [&] { await(service.renameContact(u"c"_s, u"Hoa"_s)); }}) {
        try {
            call();
            // Reached only when the call returned without throwing.
            ADD_FAILURE() << "succeeded";
        } catch (const APIError& e) {
            EXPECT_EQ(e, unsupported);
        }
    }
}

} // namespace
