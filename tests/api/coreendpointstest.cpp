/*
 * Drives the account, realtime, calls and push endpoint functions through a real APIClient against
 * a fake service on loopback. The service records what arrives and answers from scripted replies,
 * so the tests can check both sides: the exact method, path, query, headers and body, and the
 * typed value or APIError that comes back. Tests that need another answer register it over the
 * installed one before making the call. Further tests cover the retry after a 401, keeping secrets
 * out of logged text, and the JSON form of the two credential records.
 */
#include "account/accountendpoints.h"
#include "api/apiclient.h"
#include "calls/pbxendpoints.h"
#include "fakes/corereplies.h"
#include "apitestfixture.h"
#include "fakes/fakeservice.h"
#include "fakes/reportcapture.h"
#include "push/deviceendpoints.h"
#include "realtime/realtimeendpoints.h"
#include "testsupport.h"

#include <QDebug>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::CoreReplies;
using marovelle::fakes::FakeReply;
using marovelle::testing::await;

namespace {

// Adds the scripted core replies and a selected workspace to the base fixture. Every test gets its
// own service, client and tokens, so replies replaced in one test do not reach the next.
class CoreEndpoints : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        // Has to come first: it starts the service and creates the client that the next two lines
        // use.
        ApiTest::SetUp();
        CoreReplies::install(service);
        // The source of the "ws-team" value expected in the X-Workspace-Id header.
        client->setWorkspace(CoreReplies::teamWorkspaceId());
    }

    // The error a call ends with; fails the test when it succeeds.
    template<typename Call>
    APIError failureOf(Call call)
    {
        // The call awaits its task itself, so the error surfaces here as an ordinary exception.
        // Only APIError is caught; another exception type leaves the helper and fails the test.
        try {
            call(*client);
        } catch (const APIError& e) {
            return e;
        }
        // ADD_FAILURE records the failure and goes on, which is needed here because the ASSERT
        // macros cannot be used in a function that returns a value.
        ADD_FAILURE() << "the call succeeded";
        // A filler with a status that none of the callers expects; their checks look for 0 or 200.
        return APIError(-1, {});
    }
};

// One row of the request table: a call together with everything the service must have recorded for
// it.
struct WireCase {
    const char* name;
    std::function<void(APIClient&)> call; // makes the call and checks the typed reply
    QByteArray method;
    // Compared as sent, with percent-encoding still in place.
    QByteArray path;
    // The text after the question mark, undecoded. It is empty when there is no query, whereas an
    // empty parameter value still leaves "platform=".
    QByteArray rawQuery;
    std::optional<QByteArray> body; // none: neither a body nor a Content-Type may be sent
};

TEST_F(CoreEndpoints, EachEndpointSendsExactlyItsRequestAndDecodesItsReply)
{
    // The calls without parameters differ by method: the POST ones send an empty object "{}",
    // while GET and DELETE send no body at all.
    const WireCase cases[] = {
        {"login", [](APIClient& c) { EXPECT_EQ(await(accountapi::login(c)), CoreReplies::login()); }, "POST", "/api/auth/login",
         "", "{}"},
        {"rename keeps the name as given",
         [](APIClient& c) {
             // The name has outer spaces and a double space inside, so trimming or collapsing
             // anywhere in this call would show in the body or in the returned profile.
             // Normalizing is left to the caller.
             const Profile profile = await(accountapi::updateDisplayName(c, u"  Lan  Anh "_s));
             EXPECT_EQ(profile.displayName, u"  Lan  Anh "_s);
             EXPECT_EQ(profile.id, CoreReplies::userId());
         },
         "PATCH", "/api/auth/me", "", R"({"display_name":"  Lan  Anh "})"},
        {"rename to an empty name",
         [](APIClient& c) { EXPECT_EQ(await(accountapi::updateDisplayName(c, QString())).displayName, QString()); }, "PATCH",
         "/api/auth/me", "", R"({"display_name":""})"},
        {"members",
         [](APIClient& c) { EXPECT_EQ(await(accountapi::members(c, u"ws-team"_s)), CoreReplies::members()); }, "GET",
         "/api/workspaces/ws-team/members", "", std::nullopt},
        {"realtime credentials",
         [](APIClient& c) { EXPECT_EQ(await(realtimeapi::credentials(c, u"mac"_s)), CoreReplies::realtime()); }, "GET",
         "/api/auth/im", "platform=mac", std::nullopt},
        {"realtime credentials for an empty platform",
         [](APIClient& c) { await(realtimeapi::credentials(c, QString())); }, "GET", "/api/auth/im", "platform=",
         std::nullopt},
        {"PBX credentials",
         [](APIClient& c) { EXPECT_EQ(await(callsapi::pbxCredentials(c)), CoreReplies::pbx(CoreReplies::pbxPassword())); },
         "GET", "/api/pbx/credentials", "", std::nullopt},
        {"PBX rotation",
         [](APIClient& c) {
             EXPECT_EQ(await(callsapi::rotatePbxCredentials(c)), CoreReplies::pbx(CoreReplies::rotatedPbxPassword()));
         },
         "POST", "/api/pbx/credentials/rotate", "", "{}"},
        {"device registration, sandbox",
         [](APIClient& c) { await(pushapi::registerDevice(c, u"a1b2c3"_s, true, u"vn.marovelle.app"_s, u"1.4(27)"_s)); },
         "POST", "/api/devices", "",
         R"j({"app_version":"1.4(27)","bundle_id":"vn.marovelle.app","environment":"sandbox","token":"a1b2c3"})j"},
        {"device registration, production with empty bundle and version",
         [](APIClient& c) { await(pushapi::registerDevice(c, u"a1b2c3"_s, false, QString(), QString())); }, "POST",
         "/api/devices", "", R"({"app_version":"","bundle_id":"","environment":"production","token":"a1b2c3"})"},
        {"device removal", [](APIClient& c) { await(pushapi::unregisterDevice(c, u"a1b2c3"_s)); }, "DELETE",
         "/api/devices/a1b2c3", "", std::nullopt},
        {"test push",
         [](APIClient& c) {
             // The extra parentheses keep the preprocessor from taking the comma inside the braces
             // as a separator between macro arguments.
             EXPECT_EQ(await(pushapi::sendTestPush(c)), (PushTestResult{2, 2}));
         },
         "POST", "/api/devices/test", "", "{}"},
    };

    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the request of the previous row, so that the count of one and first() below refer
        // to this call alone.
        service.clearRequests();
        c.call(*client);
        // An ASSERT because first() must not be called on an empty list. It ends the whole test,
        // so the remaining rows do not run after a miscount.
        ASSERT_EQ(service.requests().size(), 1);
        const auto& request = service.requests().first();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.rawQuery, c.rawQuery);
        EXPECT_EQ(request.header("Accept"), "application/json");
        EXPECT_EQ(request.header("X-No-Signup"), "1");
        // "token-1" is the token the fixture gives when no refresh is forced; "token-2" here would
        // mean a needless refresh.
        EXPECT_EQ(request.header("Authorization"), "Bearer token-1");
        EXPECT_EQ(request.header("X-Workspace-Id"), "ws-team");
        if (c.body) {
            // Compared byte for byte, so the order of keys counts: the expected objects list them
            // alphabetically, app_version before bundle_id before environment before token.
            EXPECT_EQ(request.body, *c.body);
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        } else {
            EXPECT_TRUE(request.body.isEmpty());
            EXPECT_FALSE(request.hasHeader("Content-Type"));
        }
    }
}

TEST_F(CoreEndpoints, IdsReachTheServiceAsOneEncodedSegment)
{
    // An id is data, not part of the route. In "ab/cd?x=1#y" the slash becomes %2F, the question
    // mark %3F, the equals sign %3D and the hash %23. Left raw, the slash would add a segment and
    // the hash would cut off the rest.
    const struct {
        const char* name;
        std::function<void(APIClient&)> call;
        QByteArray path;
    } cases[] = {
        {"workspace id with a slash", [](APIClient& c) { await(accountapi::members(c, u"shop/../admin"_s)); },
         "/api/workspaces/shop%2F..%2Fadmin/members"},
        {"device token with a slash, query and fragment marks",
         [](APIClient& c) { await(pushapi::unregisterDevice(c, u"ab/cd?x=1#y"_s)); }, "/api/devices/ab%2Fcd%3Fx%3D1%23y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.clearRequests();
        c.call(*client);
        ASSERT_EQ(service.requests().size(), 1);
        EXPECT_EQ(service.requests().first().path, c.path);
        // Catches a question mark inside an id that opened a query instead of being encoded.
        EXPECT_TRUE(service.requests().first().rawQuery.isEmpty());
    }
}

// An empty id or a dot segment cannot be one segment: nothing is sent rather than a request to another route.
TEST_F(CoreEndpoints, IdsThatCannotBeOneSegmentAreRefusedBeforeSending)
{
    const struct {
        const char* name;
        std::function<void(APIClient&)> call;
    } cases[] = {
        {"empty workspace id", [](APIClient& c) { await(accountapi::members(c, QString())); }},
        {"workspace id ..", [](APIClient& c) { await(accountapi::members(c, u".."_s)); }},
        {"empty device token", [](APIClient& c) { await(pushapi::unregisterDevice(c, QString())); }},
        {"device token .", [](APIClient& c) { await(pushapi::unregisterDevice(c, u"."_s)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const APIError error = failureOf(c.call);
        // Status 0 stands for an error raised without any HTTP reply.
        EXPECT_EQ(error.status(), 0);
        EXPECT_EQ(error.message(), u"Đường dẫn yêu cầu không hợp lệ"_s);
    }
    // Checked once after the loop: nothing clears the record in between, so a request sent by any
    // row would still be there.
    EXPECT_TRUE(service.requests().isEmpty());
}

// Covers the tolerance of the decoders: missing optional keys, nulls, unknown keys and alternative
// spellings are accepted. Registration and removal do not depend on the reply's content, as the
// plain text "OK" and the empty object show.
TEST_F(CoreEndpoints, RepliesOfOtherShapesDecodeAsTheyShould)
{
    const struct {
        const char* name;
        QByteArray method;
        // A star stands for the id segment, so the row need not repeat the id its call uses.
        QString route;
        FakeReply reply;
        std::function<void(APIClient&)> call;
    } cases[] = {
        {"PBX account with nothing but enabled false", "GET", u"/api/pbx/credentials"_s,
         FakeReply::json(R"({"enabled":false})"),
         [](APIClient& c) { EXPECT_EQ(await(callsapi::pbxCredentials(c)), PbxCredentials{}); }},
        {"PBX account in camel case with nulls", "GET", u"/api/pbx/credentials"_s,
         FakeReply::json(R"({"enabled":true,"sipUser":"101","wssUrl":"wss://p/ws","password":null,"stun":null})"),
         [](APIClient& c) {
             // The null password and stun must equal fields left at their defaults, so null and
             // absent mean the same to callers.
             EXPECT_EQ(await(callsapi::pbxCredentials(c)),
                       (PbxCredentials{true, {}, u"101"_s, {}, {}, u"wss://p/ws"_s, {}}));
         }},
        {"gateway login with snake-case address and a null expiry", "GET", u"/api/auth/im"_s,
         FakeReply::json(R"({"im":{"userID":"u","token":"t","ws_addr":"wss://g","platformID":5,)"
                         R"("expireTimeSeconds":null,"extra":1}})"),
         [](APIClient& c) {
             // Here "ws_addr" fills the same field as "wsAddr" does elsewhere, the unknown "extra"
             // is skipped, and the null expiry becomes nullopt instead of 0.
             EXPECT_EQ(await(realtimeapi::credentials(c, u"mac"_s)),
                       (RealtimeCredentials{u"u"_s, u"t"_s, u"wss://g"_s, 5, std::nullopt}));
         }},
        {"empty member list", "GET", u"/api/workspaces/*/members"_s, FakeReply::json("[]"),
         [](APIClient& c) { EXPECT_TRUE(await(accountapi::members(c, u"w"_s)).isEmpty()); }},
        {"a member with no keys", "GET", u"/api/workspaces/*/members"_s, FakeReply::json("[{}]"),
         [](APIClient& c) { EXPECT_EQ(await(accountapi::members(c, u"w"_s)), QList<MemberInfo>{MemberInfo{}}); }},
        {"login without workspaces in the list", "POST", u"/api/auth/login"_s,
         FakeReply::json(R"({"user":{"id":"u","email":"e@x.vn"},"workspaces":[]})"),
         [](APIClient& c) {
             const LoginResponse login = await(accountapi::login(c));
             EXPECT_TRUE(login.workspaces.isEmpty());
             EXPECT_EQ(login.user, (Profile{u"u"_s, u"e@x.vn"_s, {}, {}}));
         }},
        {"registration answered with text that is not JSON", "POST", u"/api/devices"_s,
         FakeReply{201, "OK", {}, 0, FakeReply::Behaviour::Respond},
         [](APIClient& c) { await(pushapi::registerDevice(c, u"t"_s, false, u"b"_s, u"v"_s)); }},
        {"removal answered with an empty object", "DELETE", u"/api/devices/*"_s, FakeReply::json("{}"),
         [](APIClient& c) { await(pushapi::unregisterDevice(c, u"t"_s)); }},
        {"test push that reached no device", "POST", u"/api/devices/test"_s,
         FakeReply::json(R"({"total":2,"sent":0,"failed":2})"),
         [](APIClient& c) { EXPECT_EQ(await(pushapi::sendTestPush(c)), (PushTestResult{2, 0})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the place of the reply set in SetUp or by an earlier row; the two PBX rows share a
        // route and rely on this.
        service.on(c.method, c.route, c.reply);
        c.call(*client);
    }
}

// Checks that a reply of the wrong shape names the exact spot in the JSON, which is what makes a
// report about it usable.
TEST_F(CoreEndpoints, RepliesThatDoNotDecodeFailWithTheirPath)
{
    const struct {
        const char* name;
        QByteArray method;
        QString route;
        QByteArray body;
        std::function<void(APIClient&)> call;
        // The JSON path and the kind of error, as they appear between the parentheses of the
        // message. A key missing at the top level has a leading dot, as in ".enabled". List
        // positions count from zero, so "workspaces[1].name" is the second workspace.
        QString described;
    } cases[] = {
        {"gateway user id in snake case", "GET", u"/api/auth/im"_s,
         R"({"im":{"user_id":"u","token":"t","wsAddr":"w","platformID":5}})",
         [](APIClient& c) { await(realtimeapi::credentials(c, u"mac"_s)); }, u"im.userID (keyNotFound)"_s},
        {"gateway platform id as text", "GET", u"/api/auth/im"_s,
         R"({"im":{"userID":"u","token":"t","wsAddr":"w","platformID":"5"}})",
         [](APIClient& c) { await(realtimeapi::credentials(c, u"mac"_s)); }, u"im.platformID (typeMismatch Int)"_s},
        {"gateway login without im", "GET", u"/api/auth/im"_s, R"({"userID":"u"})",
         [](APIClient& c) { await(realtimeapi::credentials(c, u"mac"_s)); }, u".im (keyNotFound)"_s},
        {"PBX account without enabled", "GET", u"/api/pbx/credentials"_s, R"({"extension":"101"})",
         [](APIClient& c) { await(callsapi::pbxCredentials(c)); }, u".enabled (keyNotFound)"_s},
        {"PBX stun that is not a list", "POST", u"/api/pbx/credentials/rotate"_s,
         R"({"enabled":true,"stun":"stun:x"})", [](APIClient& c) { await(callsapi::rotatePbxCredentials(c)); },
         u"stun (typeMismatch Array<Any>)"_s},
        {"login with a workspace without name", "POST", u"/api/auth/login"_s,
         R"({"user":{"id":"u","email":"e"},"workspaces":[{"id":"w1","name":"A"},{"id":"w2"}]})",
         [](APIClient& c) { await(accountapi::login(c)); }, u"workspaces[1].name (keyNotFound)"_s},
        {"rename reply without user", "PATCH", u"/api/auth/me"_s, R"({"id":"u","email":"e"})",
         [](APIClient& c) { await(accountapi::updateDisplayName(c, u"An"_s)); }, u".user (keyNotFound)"_s},
        {"member permission that is a number", "GET", u"/api/workspaces/*/members"_s,
         R"([{"user":{"id":"a"}},{"user":{"id":"b"},"permissions":["inbox:view",7]}])",
         [](APIClient& c) { await(accountapi::members(c, u"w"_s)); }, u"[1].permissions[1] (typeMismatch String)"_s},
        {"test push without sent", "POST", u"/api/devices/test"_s, R"({"total":2})",
         [](APIClient& c) { await(pushapi::sendTestPush(c)); }, u".sent (keyNotFound)"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.on(c.method, c.route, FakeReply::json(c.body));
        const APIError error = failureOf(c.call);
        // The HTTP exchange itself succeeded, so the error keeps status 200 although the call
        // fails. Callers cannot tell success from the status alone.
        EXPECT_EQ(error.status(), 200);
        EXPECT_EQ(error.message(), u"Dữ liệu trả về không đúng định dạng ("_s + c.described + u')');
    }
}

TEST_F(CoreEndpoints, RotationRetriedAfterAnExpiredTokenSendsTheSameBody)
{
    bool unauthorized = false;
    // The hook is meant for a session that cannot be recovered; it must stay silent when the retry
    // succeeds.
    client->onUnauthorized([&] { unauthorized = true; });
    // Answers the first request with 401 and the second with the rotated account, so the call can
    // only succeed by sending again.
    service.onSequence("POST", u"/api/pbx/credentials/rotate"_s,
                    {FakeReply::json(401, R"({"message":"Token hết hạn"})"),
                     FakeReply::json(CoreReplies::pbxJson(CoreReplies::rotatedPbxPassword()))});

    EXPECT_EQ(await(callsapi::rotatePbxCredentials(*client)), CoreReplies::pbx(CoreReplies::rotatedPbxPassword()));

    ASSERT_EQ(service.requests().size(), 2);
    // The retry must repeat the body as well as the headers, hence the same check on both
    // requests.
    EXPECT_EQ(service.requests()[0].body, "{}");
    EXPECT_EQ(service.requests()[1].body, "{}");
    // "token-2" is what the fixture returns for a forced refresh, so this proves the client asked
    // for a new token rather than resending the rejected one.
    EXPECT_EQ(service.requests()[1].header("Authorization"), "Bearer token-2");
    EXPECT_FALSE(unauthorized);
}

// The gateway token and the SIP password must not reach logs, reports or debug output, whether the call
// succeeds or its reply fails to decode around them.
TEST_F(CoreEndpoints, SecretsStayOutOfLogsReportsAndDebugText)
{
    // Static because qInstallMessageHandler takes a plain function pointer: the lambda may not
    // capture, and it can use a static without doing so.
    static QStringList logged;
    // The static outlives the test, so a repeated run in the same process would otherwise start
    // with old lines.
    logged.clear();
    // Switches on debug output for all categories, so that a leak in a message that is normally
    // filtered out is seen too.
    QLoggingCategory::setFilterRules(u"*.debug=true"_s);
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { logged.append(text); });
    fakes::ReportCapture reports;

    const RealtimeCredentials realtime = await(realtimeapi::credentials(*client, u"mac"_s));
    const PbxCredentials rotated = await(callsapi::rotatePbxCredentials(*client));
    // The token is valid but platformID is text, so decoding fails while the secret sits in the
    // same object. The token literal is the one the scripted realtime credentials carry.
    service.on("GET", u"/api/auth/im"_s,
            FakeReply::json(R"({"im":{"userID":"u","token":"im-secret-7f3a","wsAddr":"w","platformID":"x"}})"));
    // Same idea for the PBX reply: "enabled" and "stun" have wrong types around a readable
    // password.
    service.on("GET", u"/api/pbx/credentials"_s,
            FakeReply::json(R"({"enabled":"yes","password":"pbx-secret-1","stun":[1]})"));
    const APIError realtimeError = failureOf([](APIClient& c) { await(realtimeapi::credentials(c, u"mac"_s)); });
    const APIError pbxError = failureOf([](APIClient& c) { await(callsapi::pbxCredentials(c)); });

    QString debugText;
    // The temporary QDebug ends with the statement, which completes debugText. The next line sends
    // the same records through the message handler, so both ways of printing are covered.
    QDebug(&debugText) << realtime << rotated;
    qDebug() << realtime << rotated;

    // Put back before the first ASSERT, which may leave the test early; the handler and the filter
    // rules are global and would otherwise affect later tests.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    // Shows that the records were really printed with their harmless fields. Without this, an
    // empty text would pass the search for secrets below.
    EXPECT_TRUE(debugText.contains(u"u-lan"_s)) << debugText.toStdString();
    EXPECT_TRUE(debugText.contains(u"<redacted>"_s));
    ASSERT_EQ(reports.entries().size(), 2); // the two replies that did not decode
    QStringList seen = logged;
    seen << debugText << realtimeError.message() << pbxError.message();
    // Extras are searched by key as well as by value, because a secret could end up in either.
    for (const auto& entry : reports.entries()) {
        seen << entry.message << entry.errorText;
        for (auto it = entry.extras.cbegin(); it != entry.extras.cend(); ++it)
            seen << it.key() << it.value();
    }
    // Every secret is looked for in every collected text, so a password that shows up in the other
    // feature's output is found too.
    for (const QString& secret :
         {CoreReplies::realtimeToken(), CoreReplies::pbxPassword(), CoreReplies::rotatedPbxPassword()}) {
        for (const QString& text : std::as_const(seen))
            EXPECT_FALSE(text.contains(secret)) << text.toStdString();
    }
}

} // namespace

namespace {

// The gateway's camel-case keys are its own: no key style may rewrite them, or the login could not be read
// back (a snake-case "user_id" turns into "userId", not "userID").
TEST(CredentialRecords, GatewayKeysSurviveEveryKeyStyle)
{
    const RealtimeCredentials realtime = CoreReplies::realtime();
    // Has no expiry, to check that an absent value comes back as nullopt under both key styles.
    const RealtimeCredentials noExpiry{u"u"_s, u"t"_s, u"wss://g"_s, 2, std::nullopt};
    for (const json::Keys keys : {json::Keys::SnakeCase, json::Keys::FieldNames}) {
        const QByteArray written = json::encode(realtime, keys);
        // The exact bytes are pinned, not just the round trip: an encoder and decoder that both
        // rewrote "userID" in the same way would still agree with each other.
        EXPECT_EQ(written, R"({"expireTimeSeconds":86400,"platformID":5,"token":"im-secret-7f3a","userID":"u-lan",)"
                           R"("wsAddr":"wss://im.example.vn/msg_gateway"})");
        EXPECT_EQ(json::decode<RealtimeCredentials>(written, keys), realtime);
        EXPECT_EQ(json::decode<RealtimeCredentials>(json::encode(noExpiry, keys), keys), noExpiry);
    }

    const PbxCredentials pbx = CoreReplies::pbx(CoreReplies::pbxPassword());
    // For this record only the round trip counts; its written key names may differ between the
    // styles.
    for (const json::Keys keys : {json::Keys::SnakeCase, json::Keys::FieldNames})
        EXPECT_EQ(json::decode<PbxCredentials>(json::encode(pbx, keys), keys), pbx);
    // decode is called without a key style here, so its default must be able to read a record
    // written with field names, even one holding nothing but defaults.
    EXPECT_EQ(json::decode<PbxCredentials>(json::encode(PbxCredentials{}, json::Keys::FieldNames)), PbxCredentials{});
}

} // namespace
