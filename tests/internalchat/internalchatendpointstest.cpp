/*
 * Runs the real API client against an in-memory chat store installed on a fake HTTP service, and
 * checks both ends of a call: the request the service recorded and the value or APIError the
 * caller received. SetUp seeds users, one group and two messages, and the expected ids, counts and
 * bodies depend on that seed. The big table runs its rows in order against one store, so later
 * rows see what earlier ones changed. The last part leaves HTTP aside and calls a minimal
 * implementation through its interface to check the inherited defaults.
 */
#include "api/apierror.h"
#include "api/apitestfixture.h"
#include "fakes/internalchatstore.h"
#include "internalchat/apiinternalchatservice.h"

#include <QNetworkReply>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::InternalChatStore;
using marovelle::testing::await;

namespace {

// The API client against the in-memory internal chat store: "u-me" is the admin of a group with "u-an"; the
// directory also knows "u-binh".
class InternalChatEndpoints : public marovelle::testing::ApiTest {
protected:
    // The base SetUp comes first because the lines after it use the service and the client held by
    // the base fixture.
    void SetUp() override
    {
        ApiTest::SetUp();
        store = InternalChatStore::install(service, u"u-me"_s);
        // Three users are seeded, and the requesting member is one of them, so the directory row
        // below expects 3 - 1 = 2 entries.
        for (const auto& [id, name] : {std::pair{u"u-me"_s, u"Lan"_s}, {u"u-an"_s, u"An"_s}, {u"u-binh"_s, u"Bình"_s}})
            store->addUser(u"ws-own"_s, DirectoryUser{id, name, std::nullopt, std::nullopt});
        // The table below writes this chat's id into its paths as "ic-1", so the first chat of a
        // fresh store has to keep getting that id. The two members here are also why a later row
        // can add "u-binh" as someone new.
        chatId = store->addChat(u"ws-own"_s, u"group"_s, u"Cả tiệm"_s, {{u"u-me"_s, u"admin"_s}, {u"u-an"_s, u"member"_s}});
        // The posting order fixes the positions: the own message is at index 0 and the colleague's
        // at index 1, which is where the newest-page row looks for firstMessage. Only the
        // colleague's counts as unread, hence the expected total of 1.
        ownMessage = store->post(chatId, u"u-me"_s, u"Chào cả nhà"_s).id;
        firstMessage = store->post(chatId, u"u-an"_s, u"Chào Lan"_s).id; // unread

        // Must be set before a table row runs, because each row expects "ws-own" in the
        // X-Workspace-Id header.
        client->setWorkspace(u"ws-own"_s);
        chat = std::make_unique<APIInternalChatService>(*client);
        // A timeout is a client-side setting that the service cannot see in a request, so it is
        // recorded here as the client sends.
        client->setRequestObserver([this](const HttpRequest& request) { timeouts.append(request.timeoutSeconds); });
    }

    std::shared_ptr<InternalChatStore> store;
    // Built on the fixture's client rather than on one of its own, so switching the workspace on
    // that client affects the next call made through this object.
    std::unique_ptr<APIInternalChatService> chat;
    QString chatId;
    QString firstMessage;
    QString ownMessage;
    // Emptied before each table row and then compared as a whole list, so a second request would
    // show up here as an extra entry.
    QList<double> timeouts;
};

TEST_F(InternalChatEndpoints, EachEndpointSendsItsRequestAndReadsItsReply)
{
    // An absent address, file name or reply id is left out of the JSON, not sent as null: the
    // plain text row has only "content" and "type" in its body.
    const std::optional<QString> none;
    // The rows depend on their order. "u-binh" joins before the role change and the removal, the
    // pages are read before further messages are sent, and the own message is quoted in a reply
    // before it is deleted. Bodies are compared byte for byte, so their keys are written in
    // alphabetical order.
    const struct {
        const char* name;
        // Each lambda awaits its own call and checks the decoded reply, so the loop below only has
        // to look at the request.
        std::function<void()> call;
        QByteArray method;
        QByteArray path;
        QByteArray rawQuery;
        std::optional<QByteArray> body; // none: no body and no Content-Type
        // Applies to rows that name no timeout. The two rows sending images give 30 instead.
        double timeout = 20;
    } cases[] = {
        {"chat list", [&] { EXPECT_EQ(await(chat->internalChats()).first().id, chatId); }, "GET", "/api/internal-chats",
         "", std::nullopt},
        {"unread summary", [&] { EXPECT_EQ(await(chat->internalUnreadSummary()).unreadMessages, 1); }, "GET",
         "/api/internal-chats/unread-summary", "", std::nullopt},
        {"directory without the member herself",
         [&] { EXPECT_EQ(await(chat->internalDirectory()).size(), 2); }, "GET", "/api/internal-chats/directory", "",
         std::nullopt},
        {"group", [&] { EXPECT_EQ(await(chat->createGroup(u"Bếp"_s, {u"u-an"_s})).members.size(), 2); }, "POST",
         "/api/internal-chats", "", R"({"member_ids":["u-an"],"name":"Bếp","type":"group"})"},
        {"group without members sends an empty list", [&] { await(chat->createGroup(u"Kho"_s, {})); }, "POST",
         "/api/internal-chats", "", R"({"member_ids":[],"name":"Kho","type":"group"})"},
        {"direct chat",
         [&] { EXPECT_EQ(await(chat->openDirectChat(u"u-binh"_s)).directUser->userId, u"u-binh"_s); }, "POST",
         "/api/internal-chats", "", R"({"type":"direct","user_id":"u-binh"})"},
        {"detail", [&] { EXPECT_TRUE(await(chat->internalChatDetail(chatId)).isAdmin()); }, "GET",
         "/api/internal-chats/ic-1", "", std::nullopt},
        {"rename", [&] { EXPECT_EQ(await(chat->renameChat(chatId, u"Cả tiệm 2"_s)).name, u"Cả tiệm 2"_s); }, "PATCH",
         "/api/internal-chats/ic-1", "", R"({"name":"Cả tiệm 2"})"},
        {"mute", [&] { await(chat->setChatMuted(chatId, true)); }, "PUT", "/api/internal-chats/ic-1/mute", "",
         R"({"muted":true})"},
        {"add members", [&] { await(chat->addMembers(chatId, {u"u-binh"_s})); }, "POST",
         "/api/internal-chats/ic-1/members", "", R"({"user_ids":["u-binh"]})"},
        {"role", [&] { await(chat->setMemberRole(chatId, u"u-binh"_s, u"admin"_s)); }, "PATCH",
         "/api/internal-chats/ic-1/members/u-binh", "", R"({"role":"admin"})"},
        {"remove a member", [&] { await(chat->removeMember(chatId, u"u-binh"_s)); }, "DELETE",
         "/api/internal-chats/ic-1/members/u-binh", "", std::nullopt},
        {"newest page: no query at all",
         [&] { EXPECT_EQ(await(chat->internalMessages(chatId, std::nullopt)).messages.at(1).id, firstMessage); },
         "GET", "/api/internal-chats/ic-1/messages", "", std::nullopt},
        {"older page: the cursor as \"before\"",
         [&] { EXPECT_FALSE(await(chat->internalMessages(chatId, firstMessage)).hasMore); }, "GET",
         "/api/internal-chats/ic-1/messages", "before=" + firstMessage.toUtf8(), std::nullopt},
        {"text",
         [&] { EXPECT_EQ(await(chat->sendInternalMessage(chatId, u"text"_s, u"Dạ"_s, none, none, none)).content, u"Dạ"_s); }, "POST",
         "/api/internal-chats/ic-1/messages", "", R"({"content":"Dạ","type":"text"})"},
        {"text with empty mentions is the plain send",
         [&] { await(chat->sendInternalMessage(chatId, u"text"_s, u"Dạ"_s, none, none, none, {})); }, "POST",
         "/api/internal-chats/ic-1/messages", "", R"({"content":"Dạ","type":"text"})"},
        {"text with a mention and a reply",
         [&] {
             // The request carries only the id of the quoted message, while the reply has to bring
             // back a replyTo that can be read. The mention is checked through the returned
             // message too, so both survive the round trip.
             const InternalMessage sent =
                 await(chat->sendInternalMessage(chatId, u"text"_s, u"@An ơi"_s, none, none, firstMessage, {u"u-an"_s}));
             EXPECT_TRUE(sent.isMentioning(u"u-an"_s));
             EXPECT_EQ(sent.replyTo->messageId, firstMessage);
         },
         "POST", "/api/internal-chats/ic-1/messages", "",
         R"({"content":"@An ơi","mentions":["u-an"],"reply_to_id":")" + firstMessage.toUtf8() + R"(","type":"text"})"},
        {"a file with an empty content",
         [&] { await(chat->sendInternalMessage(chatId, u"file"_s, QString(), u"https://f/a.pdf"_s, u"a.pdf"_s, none)); },
         "POST", "/api/internal-chats/ic-1/messages", "",
         R"({"content":"","file_name":"a.pdf","media_url":"https://f/a.pdf","type":"file"})"},
        {"one image: no media_urls",
         [&] { await(chat->sendInternalImages(chatId, {u"https://i/1"_s}, none)); }, "POST",
         "/api/internal-chats/ic-1/messages", "", R"({"content":"","media_url":"https://i/1","type":"image"})", 30},
        {"three images: all in order, and the reply",
         [&] {
             const InternalMessage sent =
                 await(chat->sendInternalImages(chatId, {u"https://i/3"_s, u"https://i/1"_s, u"https://i/2"_s}, ownMessage));
             EXPECT_EQ(sent.imageUrls(), (QList<QString>{u"https://i/3"_s, u"https://i/1"_s, u"https://i/2"_s}));
         },
         "POST", "/api/internal-chats/ic-1/messages", "",
         R"({"content":"","media_url":"https://i/3","media_urls":["https://i/3","https://i/1","https://i/2"],)"
         R"("reply_to_id":")" + ownMessage.toUtf8() + R"(","type":"image"})",
         30},
        {"reaction", [&] { EXPECT_EQ(await(chat->reactInternalMessage(chatId, firstMessage, u"👍"_s)).reactions.size(), 1); },
         "PUT", "/api/internal-chats/ic-1/messages/" + firstMessage.toUtf8() + "/reactions", "", R"({"emoji":"👍"})"},
        {"reaction without an emoji", [&] { await(chat->reactInternalMessage(chatId, firstMessage, none)); }, "PUT",
         "/api/internal-chats/ic-1/messages/" + firstMessage.toUtf8() + "/reactions", "", "{}"},
        {"delete answered 204", [&] { await(chat->deleteInternalMessage(chatId, ownMessage)); }, "DELETE",
         "/api/internal-chats/ic-1/messages/" + ownMessage.toUtf8(), "", std::nullopt},
        {"read mark answered 204", [&] { await(chat->markInternalChatRead(chatId)); }, "POST",
         "/api/internal-chats/ic-1/read", "", "{}"},
        {"an id with a slash and a question mark is one segment",
         [&] { EXPECT_THROW(await(chat->internalChatDetail(u"a/b?c"_s)), APIError); }, "GET",
         "/api/internal-chats/a%2Fb%3Fc", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both logs start empty for each row, otherwise the checks for exactly one request and one
        // timeout would count earlier rows and the fixture's own traffic.
        service.clearRequests();
        timeouts.clear();
        // An unexpected refusal is recorded as a failure without ending the test, so the request
        // that caused it is still compared. The row that expects an error catches it inside its
        // own lambda and never gets here.
        try {
            c.call();
        } catch (const APIError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        // Fatal on purpose: the next line takes the first request, which must not be done on an
        // empty list.
        ASSERT_EQ(service.requests().size(), 1);
        const auto& request = service.requests().first();
        EXPECT_EQ(request.method, c.method);
        // The path is compared in its encoded form. For the id "a/b?c" the slash becomes %2F and
        // the question mark %3F, so the id neither adds a path segment nor starts a query, and
        // rawQuery stays empty.
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.rawQuery, c.rawQuery);
        EXPECT_EQ(request.header("Authorization"), "Bearer token-1");
        EXPECT_EQ(request.header("X-Workspace-Id"), "ws-own");
        // One number in the list means one request with that timeout, for example {20} for the
        // chat list and {30} for images.
        EXPECT_EQ(timeouts, QList<double>{c.timeout});
        // An empty JSON object still counts as a body: the read mark sends "{}" and must declare
        // its content type, whereas a GET or DELETE row sends neither body nor header.
        if (c.body) {
            EXPECT_EQ(request.body, *c.body);
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        } else {
            EXPECT_TRUE(request.body.isEmpty());
            EXPECT_FALSE(request.hasHeader("Content-Type"));
        }
    }
}

TEST_F(InternalChatEndpoints, ImagesWithoutAnAddressAreRefusedBeforeAnyRequest)
{
    try {
        await(chat->sendInternalImages(chatId, {}, std::nullopt));
        FAIL() << "no error";
    } catch (const APIError& e) {
        // Status 0 is no HTTP status, which marks an error raised by the client itself. The
        // comparison covers both the status and the text.
        EXPECT_EQ(e, APIError(0, u"Không có ảnh để gửi"_s));
    }
    // The refusal has to come before the network is touched, so nothing may have been recorded.
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(InternalChatEndpoints, WhatTheServiceRefusesArrivesWithItsText)
{
    // The mirror image of the fixture's group: here "u-me" is a plain member and "u-an" the admin.
    // The three member rows below are therefore refused because of the role, not because the chat
    // or the person is unknown.
    const QString direct = store->addChat(u"ws-own"_s, u"group"_s, u"Quầy"_s,
                                          {{u"u-an"_s, u"admin"_s}, {u"u-me"_s, u"member"_s}});
    const struct {
        const char* name;
        std::function<void()> call;
        int status;
    } cases[] = {
        {"deleting another's message", [&] { await(chat->deleteInternalMessage(chatId, firstMessage)); }, 403},
        {"a member adding people", [&] { await(chat->addMembers(direct, {u"u-binh"_s})); }, 403},
        {"a member removing someone else", [&] { await(chat->removeMember(direct, u"u-an"_s)); }, 403},
        {"a member changing a role", [&] { await(chat->setMemberRole(direct, u"u-an"_s, u"member"_s)); }, 403},
        {"another workspace's chat", [&] {
             // The switch outlives this lambda, so the row stands last and the workspace is set
             // back after the loop. A chat of another workspace is answered with 404, as if it did
             // not exist, rather than with 403.
             client->setWorkspace(u"ws-team"_s);
             await(chat->internalChatDetail(chatId));
         }, 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            // Reached only if the call succeeded; it is non-fatal so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const APIError& e) {
            EXPECT_EQ(e.status(), c.status);
            // A message with this prefix would be a general server-error text instead of the
            // reason the service gave.
            EXPECT_FALSE(e.message().startsWith(u"Lỗi máy chủ"_s)) << "the service's own text";
        }
    }
    // Without this the two calls below would still go to "ws-team", where these chats are not
    // found.
    client->setWorkspace(u"ws-own"_s);
    // Leaving is for everyone, and one's own message may go.
    await(chat->removeMember(direct, u"u-me"_s));
    await(chat->deleteInternalMessage(chatId, ownMessage));
    // Deleting marks the message and keeps it in the store, which is why it can still be read as
    // the first one posted.
    EXPECT_TRUE(store->messagesOf(chatId).first().isDeleted());
}

TEST_F(InternalChatEndpoints, FilesAreServedBackFromTheirAddress)
{
    const QByteArray bytes = "%PDF-1.4 bảng giá";
    const UploadResult uploaded = await(chat->uploadImage(bytes, u"bang-gia.pdf"_s, u"application/pdf"_s, {}));
    EXPECT_EQ(uploaded.name, u"bang-gia.pdf"_s);
    // The address has to lead back to the fake service, or the download below would go elsewhere.
    EXPECT_TRUE(uploaded.url.startsWith(service.baseUrl().toString()));
    // The download bypasses the API client and sets no headers, so the file has to be served for
    // its address alone.
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(uploaded.url)));
    // Runs the event loop until the reply ends. It is fatal because reading an unfinished reply
    // could give only part of the bytes.
    ASSERT_TRUE(marovelle::testing::spinUntil([reply] { return reply->isFinished(); }));
    EXPECT_EQ(reply->readAll(), bytes);
    reply->deleteLater();
}

// An implementation that offers only the required calls: the defaults stand in.
class MinimalService final : public InternalChatService {
public:
    // An absent optional is written as "-", which keeps it apart from a value that is present but
    // empty, such as the content of an image.
    QList<QStringList> sends; // type, content, media URL, reply id
    QCoro::Task<QList<InternalChatSummary>> internalChats() override { co_return {}; }
    QCoro::Task<InternalUnreadSummary> internalUnreadSummary() override { co_return {}; }
    QCoro::Task<QList<DirectoryUser>> internalDirectory() override { co_return {}; }
    QCoro::Task<InternalChatDetail> createGroup(QString, QList<QString>) override { co_return {}; }
    QCoro::Task<InternalChatDetail> openDirectChat(QString) override { co_return {}; }
    QCoro::Task<InternalChatDetail> internalChatDetail(QString) override { co_return {}; }
    QCoro::Task<InternalChatDetail> renameChat(QString, QString) override { co_return {}; }
    QCoro::Task<> setChatMuted(QString, bool) override { co_return; }
    QCoro::Task<> addMembers(QString, QList<QString>) override { co_return; }
    QCoro::Task<> removeMember(QString, QString) override { co_return; }
    QCoro::Task<> setMemberRole(QString, QString, QString) override { co_return; }
    QCoro::Task<InternalMessagesPage> internalMessages(QString, std::optional<QString>) override { co_return {}; }
    // The form without mentions is the only one implemented. A call that passes mentions lands in
    // the interface's default, which has to forward here without them.
    QCoro::Task<InternalMessage> sendInternalMessage(QString, QString type, QString content,
                                                     std::optional<QString> mediaUrl, std::optional<QString>,
                                                     std::optional<QString> replyToId) override
    {
        sends.append({type, content, mediaUrl.value_or(u"-"_s), replyToId.value_or(u"-"_s)});
        co_return {};
    }
    QCoro::Task<> deleteInternalMessage(QString, QString) override { co_return; }
    QCoro::Task<> markInternalChatRead(QString) override { co_return; }
    QCoro::Task<UploadResult> uploadImage(QByteArray, QString, QString, ProgressHandler) override
    {
        co_return UploadResult{u"https://u"_s, {}, {}, {}};
    }
};

TEST(InternalChatServiceDefaults, StandInForWhatAnImplementationLacks)
{
    MinimalService minimal;
    // The calls go through the interface because the override above hides the interface's other
    // sendInternalMessage form when used on MinimalService directly.
    InternalChatService& service = minimal;
    await(service.sendInternalImages(u"c"_s, {u"https://1"_s, u"https://2"_s}, u"m-1"_s));
    // The mention list is lost but the text still goes out, giving the second entry: "text",
    // "@An", and "-" for both the address and the reply.
    await(service.sendInternalMessage(u"c"_s, u"text"_s, u"@An"_s, std::nullopt, std::nullopt, std::nullopt,
                                      {u"u-an"_s}));
    EXPECT_EQ(minimal.sends, (QList<QStringList>{{u"image"_s, u""_s, u"https://1"_s, u"m-1"_s},
                                                 {u"text"_s, u"@An"_s, u"-"_s, u"-"_s}}));
    try {
        // A reaction has no simpler substitute, so the default refuses with a status 0 error
        // instead of silently doing nothing.
        await(service.reactInternalMessage(u"c"_s, u"m"_s, u"👍"_s));
        FAIL() << "no error";
    } catch (const APIError& e) {
        EXPECT_EQ(e, APIError(0, u"Không hỗ trợ"_s));
    }
}

} // namespace
