/*
 * Tests the assistant's records and the service that fetches them. The first tests decode JSON
 * straight into records: a result tolerates mistyped fields, while a channel list fails as a whole
 * on one bad element. The endpoint tests run the service through the fixture's client against
 * scripted replies, then look at the request that arrived and at the timeout noted when it was
 * sent. The last ones check that failures surface as APIError and how the capability probe reads
 * the channel endpoint.
 */
#include "api/apitestfixture.h"
#include "conversations/apiassistantservice.h"
#include "conversations/apicapabilityprobe.h"
#include "conversations/assistantrecords.h"
#include "fakes/reportcapture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::testing::await;

namespace {

// Catches nothing, so a DecodingError reaches the test that expects it.
AssistantResult result(const QByteArray& json)
{
    return json::decode<AssistantResult>(json);
}

TEST(AssistantResultDecoding, NoSingleFieldFailsTheResult)
{
    using Failure = AssistantResult::Failure;
    // Each expected value starts from a default AssistantResult and sets just what must survive.
    // The comparison therefore also proves that a mistyped field stays at its default and doesn't
    // take its neighbours with it: a text in ms still leaves the answer readable.
    const struct {
        const char* name;
        QByteArray json;
        AssistantResult expected;
    } cases[] = {
        {"empty object: pending, nothing else", "{}", AssistantResult{}},
        {"status a number", R"({"status":2})", AssistantResult{}},
        {"no_info a text", R"({"status":"done","no_info":"yes"})", [] {
             AssistantResult r;
             r.status = u"done"_s;
             return r;
         }()},
        {"ms a text", R"({"ms":"2345","answer":"Dạ"})", [] {
             AssistantResult r;
             r.answer = u"Dạ"_s;
             return r;
         }()},
        {"error a text", R"({"status":"error","error":"hỏng"})", [] {
             // A text in place of the error object leaves error unset, yet the status still tells
             // that the request failed.
             AssistantResult r;
             r.status = u"error"_s;
             return r;
         }()},
        {"error an empty object", R"({"status":"error","error":{}})", [] {
             AssistantResult r;
             r.status = u"error"_s;
             // An empty object does count as a failure, one with neither message nor status,
             // unlike the text in the case above.
             r.error = Failure{};
             return r;
         }()},
        {"error with a mistyped status drops the failure", R"({"error":{"message":"x","status":"429"}})",
         AssistantResult{}},
        {"every field", R"({"id":"r-1","status":"done","answer":"Dạ có ạ","no_info":true,"model":"gpt","ms":2345,)"
                        R"("error":{"message":"chậm","status":429}})",
         [] {
             AssistantResult r;
             r.id = u"r-1"_s;
             r.status = u"done"_s;
             r.answer = u"Dạ có ạ"_s;
             r.noInfo = true;
             r.model = u"gpt"_s;
             r.ms = 2345;
             r.error = Failure{u"chậm"_s, 429};
             return r;
         }()},
        {"another status is kept as sent", R"({"status":"Done"})", [] {
             AssistantResult r;
             r.status = u"Done"_s;
             return r;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::ReportCapture reports;
        EXPECT_EQ(result(c.json), c.expected);
        // A dropped field is silent, whereas undecodable list elements give a warning.
        EXPECT_TRUE(reports.warnings().isEmpty());
    }
}

TEST(AssistantResultDecoding, OnlyATopLevelThatIsNoObjectFails)
{
    // Both inputs are valid JSON; they fail because there is no object to read fields from.
    EXPECT_THROW(result("[]"), DecodingError);
    EXPECT_THROW(result("\"done\""), DecodingError);
}

TEST(AssistantResultDecoding, ReferencesSkipBadElementsWithOneWarningAndDropEmptyOnes)
{
    fakes::ReportCapture reports;
    // Four elements leave one. The first is kept; {"n":2} decodes but has no text to show and is
    // dropped uncounted; the text in n and the bare 7 can't be decoded and make up the 2 in the
    // warning.
    const AssistantResult r =
        result(R"({"references":[{"n":1,"source_title":"Bảng giá"},{"n":2},{"n":"3","source_title":"x"},7]})");
    EXPECT_EQ(r.references, (QList<AssistantReference>{{1, u"Bảng giá"_s, std::nullopt}}));
    const auto warnings = reports.warnings();
    // Stops the test on a wrong count, because first() needs a list that isn't empty.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.first().message, u"Bỏ qua 2 phần tử không giải mã được"_s);
    EXPECT_EQ(warnings.first().extras.value(u"type"_s), u"AssistantReference"_s);
    EXPECT_EQ(warnings.first().extras.value(u"key"_s), u"references"_s);
}

TEST(AssistantResultDecoding, ReferencesMissingNullOrNoListAreEmptyWithoutWarning)
{
    // An object in place of the list isn't taken as a list of one, even though it would make a
    // valid element.
    for (const QByteArray& json : {QByteArray("{}"), QByteArray(R"({"references":null})"),
                                  QByteArray(R"({"references":{"n":1,"source_title":"x"}})")}) {
        SCOPED_TRACE(json.toStdString());
        fakes::ReportCapture reports;
        EXPECT_TRUE(result(json).references.isEmpty());
        EXPECT_TRUE(reports.warnings().isEmpty());
    }
}

TEST(AssistantReferenceId, NumberTitleAndFirst24Characters)
{
    const QString cited = u"Giá bánh kem dâu 18cm là 350.000đ, giao trong ngày"_s; // more than 24 characters
    // The cited text is cut after "là", which ends at its 24th character.
    EXPECT_EQ((AssistantReference{3, u"Bảng giá"_s, cited}).id(), u"3|Bảng giá|Giá bánh kem dâu 18cm là"_s);
    // A missing number reads as 0 and missing texts as nothing, but both bars stay, so each part
    // keeps its place.
    EXPECT_EQ(AssistantReference{}.id(), u"0||"_s);
    EXPECT_EQ((AssistantReference{std::nullopt, std::nullopt, u"ngắn"_s}).id(), u"0||ngắn"_s);
    // Letters with combining accents count once each: 24 of them keep their marks.
    QString decomposed;
    for (int i = 0; i < 30; ++i)
        decomposed += u"a\u0301"_s;
    // Each letter here is two UTF-16 units, the a and its accent, so 24 letters are 48 units. A
    // cut at 24 units would keep just 12 letters.
    EXPECT_EQ((AssistantReference{1, std::nullopt, decomposed}).id(), u"1||"_s + decomposed.left(48));
}

TEST(AssistantChannelRecord, SubtitleAndStrictList)
{
    // An empty notebook title counts as missing, so the model shows instead; with neither, the
    // subtitle is empty.
    const struct {
        std::optional<QString> notebook;
        std::optional<QString> model;
        QString subtitle;
    } cases[] = {
        {u""_s, u"gpt-4o"_s, u"gpt-4o"_s},
        {u"Sổ tay"_s, u"gpt-4o"_s, u"Sổ tay"_s},
        {std::nullopt, std::nullopt, u""_s},
        {std::nullopt, u""_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtitle.toStdString());
        EXPECT_EQ((AssistantChannel{u"a"_s, u"A"_s, u"chatgpt"_s, c.notebook, c.model}).subtitle(), c.subtitle);
    }
    EXPECT_EQ(json::decode<QList<AssistantChannel>>("[]"), QList<AssistantChannel>{});
    EXPECT_EQ(json::decode<QList<AssistantChannel>>(
                  R"([{"id":"a","name":"Sổ tay","type":"notebooklm","notebook_title":"Menu","model":null}])"),
              (QList<AssistantChannel>{{u"a"_s, u"Sổ tay"_s, u"notebooklm"_s, u"Menu"_s, std::nullopt}}));
    // The second element has no type, and that fails the whole list, the good first element
    // included; references would skip it.
    EXPECT_THROW(json::decode<QList<AssistantChannel>>(R"([{"id":"a","name":"A","type":"x"},{"id":"b","name":"B"}])"),
                 DecodingError);
    // An optional field may be null, as above, but a number in place of its text fails the list.
    EXPECT_THROW(json::decode<QList<AssistantChannel>>(R"([{"id":"a","name":"A","type":"x","model":5}])"),
                 DecodingError);
}

// Gives each test a service with one good reply per endpoint. A test changes an endpoint's reply
// by registering the same route again.
class AssistantEndpoints : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        client->setWorkspace(u"ws-own"_s);
        // The timeout is not part of what arrives at the other end, so it is noted here on the
        // client's side.
        client->setRequestObserver([this](const HttpRequest& request) { timeouts.append(request.timeoutSeconds); });
        service.on("GET", u"/api/assistant/channels"_s,
                   FakeReply::json(R"([{"id":"ch-1","name":"Sổ tay","type":"notebooklm"}])"));
        service.on("POST", u"/api/assistant/ask"_s, FakeReply::json(R"({"request_id":"r 1/2","question":"q"})"));
        service.on("GET", u"/api/assistant/requests/*"_s, FakeReply::json(R"({"status":"done","answer":"Dạ"})"));
        api = std::make_unique<APIAssistantService>(*client);
    }

    std::unique_ptr<APIAssistantService> api;
    AssistantService& assistant() { return *api; }
    QList<double> timeouts;
};

TEST_F(AssistantEndpoints, EachEndpointSendsItsRequest)
{
    // A body without a value means that the request must arrive with none. Bodies are compared
    // byte for byte, so the keys are expected in alphabetical order. A channel or question that
    // isn't given leaves out its key, while an empty question is still sent.
    const struct {
        const char* name;
        std::function<void()> call;
        QByteArray method;
        QByteArray path;
        std::optional<QByteArray> body;
    } cases[] = {
        {"channels",
         [&] {
             EXPECT_EQ(await(assistant().assistantChannels()),
                       (QList<AssistantChannel>{{u"ch-1"_s, u"Sổ tay"_s, u"notebooklm"_s, std::nullopt, std::nullopt}}));
         },
         "GET", "/api/assistant/channels", std::nullopt},
        {"ask with neither channel nor question",
         [&] { EXPECT_EQ(await(assistant().askAssistant(u"c-1"_s, std::nullopt, std::nullopt)).requestId, u"r 1/2"_s); },
         "POST", "/api/assistant/ask", R"({"conversation_id":"c-1"})"},
        {"ask with both",
         [&] { await(assistant().askAssistant(u"c-1"_s, u"ch-1"_s, u"Còn bánh không?"_s)); }, "POST",
         "/api/assistant/ask", R"({"channel_id":"ch-1","conversation_id":"c-1","question":"Còn bánh không?"})"},
        {"an empty question goes out when given",
         [&] { await(assistant().askAssistant(u"c-1"_s, std::nullopt, u""_s)); }, "POST", "/api/assistant/ask",
         R"({"conversation_id":"c-1","question":""})"},
        {"result: the id as one segment",
         [&] { EXPECT_EQ(await(assistant().assistantResult(u"r 1/2"_s)).answer, u"Dạ"_s); }, "GET",
         "/api/assistant/requests/r%201%2F2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets what earlier cases sent, so the one request and one timeout checked below belong
        // to this call.
        service.clearRequests();
        timeouts.clear();
        c.call();
        ASSERT_EQ(service.requests().size(), 1);
        const auto& request = service.requests().first();
        EXPECT_EQ(request.method, c.method);
        // The path is compared in its escaped form: "r 1/2" must arrive as r%201%2F2, since a bare
        // slash would split the id into two segments.
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.header("X-Workspace-Id"), "ws-own");
        // Comparing the whole list checks the 20 seconds and also that the observer ran exactly
        // once.
        EXPECT_EQ(timeouts, QList<double>{20});
        if (c.body) {
            EXPECT_EQ(request.body, *c.body);
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        } else {
            EXPECT_TRUE(request.body.isEmpty());
        }
    }
}

TEST_F(AssistantEndpoints, FailuresArriveAsAPIErrors)
{
    // These replace the replies from SetUp. The second lacks request_id and the third lacks type,
    // so both fail in decoding rather than by a status, and must reach the caller as APIError all
    // the same.
    service.on("GET", u"/api/assistant/requests/*"_s, FakeReply::json(404, R"({"message":"Không tìm thấy"})"));
    service.on("POST", u"/api/assistant/ask"_s, FakeReply::json(R"({"question":"q"})"));
    service.on("GET", u"/api/assistant/channels"_s, FakeReply::json(R"([{"id":"a","name":"A"}])"));
    try {
        await(assistant().assistantResult(u"r-1"_s));
        // Without this, a call that returned normally would pass unnoticed, as the status check
        // sits in the catch block.
        ADD_FAILURE() << "a 404 must throw";
    } catch (const APIError& e) {
        EXPECT_EQ(e.status(), 404);
    }
    EXPECT_THROW(await(assistant().askAssistant(u"c-1"_s, std::nullopt, std::nullopt)), APIError);
    EXPECT_THROW(await(assistant().assistantChannels()), APIError);
}

TEST_F(AssistantEndpoints, TheProbeCountsAssistantChannelsAndNoInvoiceChannels)
{
    APICapabilityProbe probe([this]() -> APIClient& { return *client; });
    EXPECT_TRUE(await(probe.hasAssistantChannels()));
    // An empty list is a plain no, but a 503 must throw, so that a caller can tell "none" from
    // "not known".
    service.on("GET", u"/api/assistant/channels"_s, FakeReply::json("[]"));
    EXPECT_FALSE(await(probe.hasAssistantChannels()));
    service.on("GET", u"/api/assistant/channels"_s, FakeReply::json(503, "{}"));
    EXPECT_THROW(await(probe.hasAssistantChannels()), APIError);
    // The count taken before and after shows that the invoice question is answered with false
    // without sending a request.
    const auto asked = service.requests().size();
    EXPECT_FALSE(await(probe.hasMisaChannels()));
    EXPECT_EQ(service.requests().size(), asked);
}

} // namespace
