/*
 * Runs the calls service through an HTTP client against a fake server and checks both directions:
 * the path, query, headers and body that go out, and the values or APIError that come back. A test
 * registers a reply for a route, awaits a call, then reads the recorded requests; the token
 * provider and the request observer show refreshes and timeouts. The last test needs no server, as
 * it covers what the base class answers when a service leaves calls out.
 */
#include "api/apitestfixture.h"
#include "calls/apicallsservice.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::testing::await;

namespace {

const QByteArray oneCall = R"({"data":[{"id":"c1","status":"waiting","created_at":"2024-05-01T10:00:00Z"}],"total":1})";

class CallsEndpoints : public marovelle::testing::ApiTest {
protected:
    // The base set-up has to run first, because the lines after it dereference the client.
    void SetUp() override
    {
        ApiTest::SetUp();
        calls = std::make_unique<APICallsService>(*client);
        client->setWorkspace(u"ws-1"_s);
        client->setRequestObserver([this](const HttpRequest& request) { timeouts.append(request.timeoutSeconds); });
    }

    // Only valid once a request has been recorded, so await a call before using it.
    const fakes::RecordedRequest& last() { return service.requests().last(); }

    std::unique_ptr<APICallsService> calls;
    QList<double> timeouts;
};

// The defaults of a service that only knows the hotline list.
class ListOnlyService : public CallsService {
public:
    using CallsService::calls;
    // Declaring this overload hides the base's calls(customer, limit) by name; the using
    // declaration above brings it back, which lets the defaults test call it on this type.
    QCoro::Task<QList<CallLogItem>> calls(std::optional<CallLogStatus>, int) override { co_return {}; }
    QCoro::Task<ClaimedCall> answerCall(QString) override { co_return ClaimedCall{}; }
};

} // namespace

TEST_F(CallsEndpoints, ListQueriesInTheirOrder)
{
    service.on("GET", u"/api/calls"_s, FakeReply::json(oneCall));
    EXPECT_EQ(await(calls->calls(std::nullopt, 100)).size(), 1);
    EXPECT_EQ(last().path, "/api/calls");
    EXPECT_EQ(last().rawQuery, "limit=100");
    await(calls->calls(CallLogStatus::InProgress, 5));
    EXPECT_EQ(last().rawQuery, "limit=5&status=in_progress");
    // A string argument picks the customer overload. The id holds a space and a plus, which the
    // query must escape so that both survive; the check therefore compares decoded pairs, not the
    // raw text.
    await(calls->calls(u"cus 1+"_s, 50));
    EXPECT_EQ(last().query, (QList<QPair<QString, QString>>{{u"customer_id"_s, u"cus 1+"_s}, {u"limit"_s, u"50"_s}}));
    EXPECT_EQ(timeouts, (QList<double>{20, 20, 20}));
}

TEST_F(CallsEndpoints, ListRepliesDecodeAllOrNothing)
{
    service.on("GET", u"/api/calls"_s, FakeReply::json(R"({"data":[]})"));
    EXPECT_TRUE(await(calls->calls(std::nullopt, 100)).isEmpty());
    // The first body has no data key. The second has a sound first row and a c2 without status or
    // creation time: one bad row rejects the whole reply instead of returning the other.
    for (const QByteArray& bad : {R"({"items":[]})"_ba,
                                  R"({"data":[{"id":"c1","status":"waiting","created_at":"2024-05-01T10:00:00Z"},{"id":"c2"}]})"_ba}) {
        service.on("GET", u"/api/calls"_s, FakeReply::json(bad));
        try {
            await(calls->calls(std::nullopt, 100));
            // Without this, a call that wrongly succeeds would skip the catch block and the test
            // would pass.
            ADD_FAILURE() << "decoded " << bad.constData();
        } catch (const APIError& e) {
            EXPECT_TRUE(e.message().startsWith(u"Dữ liệu trả về không đúng định dạng ("_s)) << e.message().toStdString();
        }
    }
}

TEST_F(CallsEndpoints, ClaimPostsAnEmptyObjectAndRetriesOnceAfter401)
{
    service.onSequence("POST", u"/api/calls/*/answer"_s,
                       {FakeReply::json(401, R"({"message":"expired"})"),
                        FakeReply::json(R"({"id":"c 1","dial":"*81c1","customer_phone":"0901234567"})")});
    const ClaimedCall claim = await(calls->answerCall(u"c 1"_s));
    EXPECT_EQ(claim.dial, u"*81c1"_s);
    ASSERT_EQ(service.requests().size(), 2);
    // The retry has to repeat the same path, body and workspace header. The space in the id must
    // travel as %20 to stay within one path segment.
    for (const auto& request : service.requests()) {
        EXPECT_EQ(request.path, "/api/calls/c%201/answer");
        EXPECT_EQ(request.body, "{}");
        EXPECT_EQ(request.header("Content-Type"), QByteArray("application/json"));
        EXPECT_EQ(request.header("X-Workspace-Id"), QByteArray("ws-1"));
    }
    EXPECT_EQ(service.requests()[1].header("Authorization"), QByteArray("Bearer token-2")) << "a forced refresh";
    // The first token is asked for normally, the second with the force flag, after the 401.
    EXPECT_EQ(tokens->asks, (QList<bool>{false, true}));
}

TEST_F(CallsEndpoints, ClaimFailures)
{
    int unauthorized = 0;
    client->onUnauthorized([&] { ++unauthorized; });
    service.on("POST", u"/api/calls/*/answer"_s, FakeReply::json(401, R"({"message":"hết phiên"})"));
    try {
        await(calls->answerCall(u"c1"_s));
        ADD_FAILURE();
    } catch (const APIError& e) {
        EXPECT_EQ(e.status(), 401);
        EXPECT_EQ(e.message(), u"hết phiên"_s);
    }
    // The route keeps answering 401, so the retry fails too, yet the handler runs once per claim
    // and not once per reply.
    EXPECT_EQ(unauthorized, 1);

    for (int status : {409, 404, 500}) {
        // Requests add up over the whole test, so each status is measured against the count just
        // before it. Only 401 earns a second attempt.
        const int before = int(service.requests().size());
        service.on("POST", u"/api/calls/*/answer"_s, FakeReply::json(status, R"({"message":"Cuộc gọi đã có người nhận"})"));
        try {
            await(calls->answerCall(u"c1"_s));
            ADD_FAILURE();
        } catch (const APIError& e) {
            EXPECT_EQ(e.status(), status);
            EXPECT_EQ(e.message(), u"Cuộc gọi đã có người nhận"_s);
        }
        EXPECT_EQ(service.requests().size(), before + 1) << "no retry";
    }
    service.on("POST", u"/api/calls/*/answer"_s, FakeReply::json(R"({"id":"c1"})"));
    EXPECT_THROW(await(calls->answerCall(u"c1"_s)), APIError) << "no dial";

    // A token provider that refuses with 401 leads to the forced retry as a 401 reply does.
    tokens->fail = [](bool force) {
        // Only the unforced ask fails, so the forced one that follows gets through and the claim
        // succeeds.
        if (!force)
            throw APIError(401, u"no token"_s);
    };
    service.on("POST", u"/api/calls/*/answer"_s, FakeReply::json(R"({"id":"c1","dial":"1"})"));
    EXPECT_EQ(await(calls->answerCall(u"c1"_s)).dial, u"1"_s);
}

TEST_F(CallsEndpoints, RecordingAddresses)
{
    // An empty or plain http address is refused by the client itself, with status 0 and its own
    // text, although the reply was a success. A server error keeps its status and message.
    const struct {
        FakeReply reply;
        qint64 status;
        QString message;
    } failures[] = {
        {FakeReply::json(R"({"url":""})"), 0, u"Đường dẫn ghi âm không hợp lệ"_s},
        {FakeReply::json(R"({"url":"http://cdn.example.vn/r.mp3"})"), 0, u"Đường dẫn ghi âm không hợp lệ"_s},
        {FakeReply::json(404, R"({"message":"Không tìm thấy"})"), 404, u"Không tìm thấy"_s},
    };
    for (const auto& f : failures) {
        service.on("GET", u"/api/calls/*/recording"_s, f.reply);
        try {
            await(calls->recordingURL(u"c1"_s));
            ADD_FAILURE();
        } catch (const APIError& e) {
            EXPECT_EQ(e.status(), f.status);
            EXPECT_EQ(e.message(), f.message);
        }
    }
    service.on("GET", u"/api/calls/*/recording"_s, FakeReply::json(R"({"url":"https://cdn.example.vn/r.mp3"})"));
    EXPECT_EQ(await(calls->recordingURL(u"c1"_s)), QUrl(u"https://cdn.example.vn/r.mp3"_s));
    EXPECT_EQ(last().path, "/api/calls/c1/recording");
}

TEST(CallsService, DefaultsAskNothing)
{
    ListOnlyService service;
    EXPECT_TRUE(await(service.calls(u"cus-1"_s, 50)).isEmpty());
    try {
        await(service.recordingURL(u"c1"_s));
        ADD_FAILURE();
    } catch (const APIError& e) {
        EXPECT_EQ(e.status(), 0);
        EXPECT_EQ(e.message(), u"Không hỗ trợ"_s);
    }
}
