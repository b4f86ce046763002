/*
 * Checks the calls a signed-in session makes to the service: refreshing workspaces and
 * permissions, renaming the user, registering a device and sending a test notification. Tests
 * script a reply with service.on, await the session call, then compare the recorded requests with
 * the session's state and often with the stored snapshot, which has to follow that state. A
 * scripted reply stays in force until another replaces it, so its place before or after signIn()
 * matters. Loops that sign in per case tear down the session, then the identity client, then the
 * keyring entries.
 */
#include "fakes/reportcapture.h"
#include "session/renameerror.h"
#include "sessionflowfixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using fakes::CoreReplies;
using fakes::FakeReply;

// Splices the text into the reply as it is, so the caller passes a complete JSON array, "[]" for
// no workspaces. The user part stays the same, which leaves the workspaces as the only difference
// between replies.
QByteArray loginWith(const QByteArray& workspaces)
{
    return R"({"user":{"id":"u-lan","email":"lan@tiembanh.vn","display_name":"Nguyễn Thị Lan"},"workspaces":)"
           + workspaces + "}";
}

class SessionServicesTest : public SessionFlowTest {
protected:
    // The login made by signIn() is not in this count: the first refresh after it brings the count
    // to 1.
    int logins() const { return requestCount("POST", u"/api/auth/login"_s); }
};

} // namespace

// The minimum interval is given per call in seconds and measured from the last attempt, whatever
// its outcome.
TEST_F(SessionServicesTest, WorkspaceRefreshesHonourTheirMinimumInterval)
{
    signIn();
    await(session->refreshWorkspaces(60)); // the first one since the process started always asks
    await(session->refreshWorkspaces(60));
    EXPECT_EQ(logins(), 1);
    clock.advance(59s);
    await(session->refreshWorkspaces(60));
    EXPECT_EQ(logins(), 1);
    // Exactly 60 s have now passed since the first refresh, and that is already enough: the limit
    // itself counts as elapsed.
    clock.advance(1s);
    await(session->refreshWorkspaces(60));
    EXPECT_EQ(logins(), 2);
    // An interval of 0 asks each time, so two calls take the count from 2 to 4.
    await(session->refreshWorkspaces(0));
    await(session->refreshWorkspaces(0));
    EXPECT_EQ(logins(), 4);

    // A failed attempt counts as well: no retry within the interval.
    service.on("POST", u"/api/auth/login"_s, FakeReply::json(503, R"({"message":"Bảo trì"})"));
    // Moves past the interval started by the last refresh above. The first call then fails with
    // 503 and makes 5, the second falls within the new interval and sends nothing.
    clock.advance(60s);
    await(session->refreshWorkspaces(60));
    await(session->refreshWorkspaces(60));
    EXPECT_EQ(logins(), 5);
    // The failed refresh leaves the earlier list in place.
    EXPECT_EQ(session->workspaces(), CoreReplies::login().workspaces);
}

// Each case signs in with the standard workspaces and then lets the refresh answer with its own
// list. A selected workspace that is still listed takes over the new name, one that is gone gives
// way to a listed one, and an empty list leaves the old selection with its old name.
TEST_F(SessionServicesTest, WorkspaceRefreshFollowsRenamesRemovalsAndKeepsTheSelectionWhenNothingIsLeft)
{
    const struct {
        const char* name;
        QByteArray workspaces;
        QString selectedId;
        QString selectedName;
        int selections; // member list requests: a full selection ran
    } cases[] = {
        {"unchanged", R"([{"id":"ws-own","name":"Tiệm Bánh Lan","owner_id":"u-lan"},)"
                      R"({"id":"ws-team","name":"Cửa hàng Phố Huế","owner_id":"u-boss"}])",
         u"ws-own"_s, u"Tiệm Bánh Lan"_s, 0},
        {"the selected one renamed", R"([{"id":"ws-own","name":"Bánh Lan 2","owner_id":"u-lan"}])", u"ws-own"_s,
         u"Bánh Lan 2"_s, 0},
        {"the selected one gone", R"([{"id":"ws-team","name":"Cửa hàng Phố Huế","owner_id":"u-boss"}])",
         u"ws-team"_s, u"Cửa hàng Phố Huế"_s, 1},
        {"nothing left", "[]", u"ws-own"_s, u"Tiệm Bánh Lan"_s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left its own reply in force, so the standard one has to return before
        // signing in. The remembered workspace is set again for the same reason.
        service.on("POST", u"/api/auth/login"_s, FakeReply::json(CoreReplies::loginJson()));
        preferences->setValue(u"lastWorkspaceId"_s, u"ws-own"_s);
        signIn();
        const PermissionSet permissions = session->permissions();
        service.on("POST", u"/api/auth/login"_s, FakeReply::json(loginWith(c.workspaces)));

        await(session->refreshWorkspaces(0));
        // The list is taken over as sent, even when it is empty and the selection no longer
        // appears in it.
        EXPECT_EQ(session->workspaces(), json::decode<QList<Workspace>>(c.workspaces));
        EXPECT_EQ(session->workspace()->id, c.selectedId);
        EXPECT_EQ(session->workspace()->name, c.selectedName);
        EXPECT_EQ(requestCount("GET", u"/api/workspaces/*/members"_s), c.selections);
        // A full selection loads permissions for another workspace, so equality with the old ones
        // is expected only where none ran.
        if (c.selections == 0) {
            EXPECT_EQ(session->permissions(), permissions);
        }
        // The snapshot follows, keeping the time of the last full sync.
        EXPECT_EQ(storedSnapshot()->workspaces, session->workspaces());
        EXPECT_EQ(storedSnapshot()->workspaceId, session->workspace()->id);
        // The session uses the identity client and therefore goes first. Without clearing the
        // keyring the next case would start with a stored user.
        session.reset();
        identityClient.reset();
        keyring.entries.clear();
    }
}

TEST_F(SessionServicesTest, NothingIsRefreshedOutsideTheSignedInState)
{
    makeFullSession();
    session->start();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    await(session->refreshWorkspaces(0));
    await(session->refreshPermissions());
    await(session->registerDevice(u"abc"_s));
    // Covers start() as well: reaching the signed-out state sends nothing to the service either.
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(SessionServicesTest, PermissionRefreshReplacesOnlyWhatChanged)
{
    // This workspace has another owner, so the user's permissions in it come from the member list
    // that the replies below change.
    preferences->setValue(u"lastWorkspaceId"_s, u"ws-team"_s);
    signIn();
    const PermissionSet before = session->permissions();

    // A failed request must not be read as having no permissions: the earlier set stays.
    service.on("GET", u"/api/workspaces/ws-team/members"_s, FakeReply::json(503, "{}"));
    await(session->refreshPermissions());
    EXPECT_EQ(session->permissions(), before);

    service.on("GET", u"/api/workspaces/ws-team/members"_s,
               FakeReply::json(R"([{"user":{"id":"u-lan"},"permissions":["members:manage"],"groups":[]}])"));
    await(session->refreshPermissions());
    // The whole set is replaced by what the answer lists, and the stored snapshot is written with
    // it.
    EXPECT_EQ(session->permissions(), (PermissionSet{false, {u"members:manage"_s}}));
    EXPECT_EQ(storedSnapshot()->permissionSet(), session->permissions());
}

// Runs of white space become one space and the ends are trimmed before the length is checked, so
// the limit of 60 applies to the name as it would be sent.
TEST_F(SessionServicesTest, RenameSendsTheNormalisedNameAndRefusesAnInvalidOneWithoutARequest)
{
    signIn();
    // One UTF-16 unit per letter but three bytes in UTF-8, 180 bytes in all. The case passes only
    // if the limit counts characters and not bytes.
    const QString sixty = QString(60, u'ệ');
    const struct {
        const char* name;
        QString typed;
        std::optional<QString> sent; // none: refused here
    } cases[] = {
        {"spaces, tabs and line breaks", u"  Lan \n\n Anh\t Nguyễn  "_s, u"Lan Anh Nguyễn"_s},
        {"exactly 60 characters", sixty, sixty},
        {"61 characters", sixty + u'a', std::nullopt},
        {"61 characters after collapsing", QString(30, u'a') + u"   "_s + QString(30, u'b'), std::nullopt},
        {"only spaces", u"   \n "_s, std::nullopt},
        {"empty", u""_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one session, so the requests of the case before have to go.
        service.clearRequests();
        std::optional<QString> refusal;
        // Only the local refusal is caught. An error from the service has another type and would
        // fail the test.
        try {
            await(session->renameMe(c.typed));
        } catch (const RenameError& e) {
            refusal = e.message();
        }
        const auto renames = service.requestsTo("PATCH", u"/api/auth/me"_s);
        if (c.sent) {
            EXPECT_EQ(refusal, std::nullopt);
            ASSERT_EQ(renames.size(), 1);
            // Comparing the whole object also shows that no other field is sent.
            EXPECT_EQ(QJsonDocument::fromJson(renames.first().body).object(),
                      (QJsonObject{{u"display_name"_s, *c.sent}}));
            EXPECT_EQ(session->profile()->displayName, c.sent);
            EXPECT_EQ(storedSnapshot()->profile, session->profile());
        } else {
            EXPECT_EQ(refusal, u"Tên không được để trống và tối đa 60 ký tự"_s);
            EXPECT_TRUE(renames.isEmpty());
        }
    }
}

TEST_F(SessionServicesTest, ARenameTheServiceRefusesChangesNothingAndKeepsTheOtherProfileFields)
{
    signIn();
    // A copy, because the profile itself changes further down.
    const Profile before = *session->profile();
    // What the screens bind: the profile tells them once per actual change.
    QSignalSpy shown(session->profileObject(), &SessionProfile::changed);
    service.on("PATCH", u"/api/auth/me"_s, FakeReply::json(422, R"({"message":"Tên đã bị chặn"})"));
    std::optional<QString> failure;
    try {
        await(session->renameMe(u"Lan"_s));
    } catch (const APIError& e) {
        failure = e.message();
    }
    EXPECT_EQ(failure, u"Tên đã bị chặn"_s);
    EXPECT_EQ(session->profile(), before);
    EXPECT_EQ(shown.count(), 0);

    // Only the display name of the answer is taken.
    service.on("PATCH", u"/api/auth/me"_s,
               FakeReply::json(R"({"user":{"id":"u-other","email":"x@y.vn","display_name":"Lan Anh"}})"));
    await(session->renameMe(u"Lan Anh"_s));
    Profile expected = before;
    expected.displayName = u"Lan Anh"_s;
    EXPECT_EQ(session->profile(), expected);
    // The count covers both attempts: none for the refused rename, one for the accepted one.
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(session->profileObject()->displayName(), u"Lan Anh"_s);
    EXPECT_EQ(session->profileObject()->email(), before.email);
    EXPECT_EQ(session->profileObject()->userId(), before.id);
}

TEST_F(SessionServicesTest, TheTestNotificationTellsTheOutcome)
{
    signIn();
    const struct {
        const char* name;
        FakeReply reply;
        QString notice;
    } cases[] = {
        {"sent to none of two", FakeReply::json(R"({"total":2,"sent":0})"),
         u"Máy chủ không gửi được thông báo tới thiết bị nào."_s},
        {"sent to three", FakeReply::json(R"({"total":3,"sent":3})"),
         u"Đã gửi thông báo thử tới 3 thiết bị. Nếu không thấy, kiểm tra Cài đặt → Thông báo."_s},
        {"refused", FakeReply::json(500, R"({"message":"Chưa cấu hình APNs"})"), u"Chưa cấu hình APNs"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the text of the previous case could pass for the result of this one.
        session->dismissNotice();
        service.on("POST", u"/api/devices/test"_s, c.reply);
        // A refusal by the service does not throw here. Its message becomes the notice.
        await(session->sendTestPush());
        EXPECT_EQ(session->notice(), c.notice);
    }
}

// The version text joins version and build, 1.4 and 27 giving "1.4 (27)". Unknown parts become 0,
// while an unknown bundle id is sent as an empty string and not left out.
TEST_F(SessionServicesTest, DeviceRegistrationNamesTheProductionEnvironmentBundleAndVersion)
{
    const struct {
        const char* name;
        BundleInfo bundle;
        QJsonObject body;
    } cases[] = {
        {"full bundle information", BundleInfo{u"1.4"_s, u"27"_s, u"vn.marovelle.test"_s},
         QJsonObject{{u"token"_s, u"a1b2"_s},
                     {u"environment"_s, u"production"_s},
                     {u"bundle_id"_s, u"vn.marovelle.test"_s},
                     {u"app_version"_s, u"1.4 (27)"_s}}},
        {"nothing known", BundleInfo{},
         QJsonObject{{u"token"_s, u"a1b2"_s},
                     {u"environment"_s, u"production"_s},
                     {u"bundle_id"_s, u""_s},
                     {u"app_version"_s, u"0 (0)"_s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before signIn(), which builds the session that uses it.
        bundle = c.bundle;
        signIn();
        await(session->registerDevice(u"a1b2"_s));
        const auto devices = service.requestsTo("POST", u"/api/devices"_s);
        // Exactly one request also shows that signing in registered no device by itself.
        ASSERT_EQ(devices.size(), 1);
        EXPECT_EQ(QJsonDocument::fromJson(devices.first().body).object(), c.body);
        session.reset();
        identityClient.reset();
        keyring.entries.clear();
    }
}

TEST_F(SessionServicesTest, AFailedDeviceRegistrationIsReportedOnly)
{
    signIn();
    // Created after signing in, so it holds only what the registration reports.
    fakes::ReportCapture reports;
    service.on("POST", u"/api/devices"_s, FakeReply::json(500, R"({"message":"Lỗi"})"));
    // The failure must not reach the caller: an exception here would end the test.
    await(session->registerDevice(u"a1b2"_s));
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries().first().extras, (Extras{{u"where"_s, u"Session.registerDevice"_s}}));
    EXPECT_EQ(session->notice(), std::nullopt);
}

TEST_F(SessionServicesTest, ADeviceIsRegisteredOnceTheProfileIsKnownEvenBeforeTheSignedInState)
{
    // The member list holds the session short of the signed-in state.
    fakes::ReplyGate members;
    // Set before the session starts, so that the sign-in meets the held reply and stays there
    // until release().
    service.on("GET", u"/api/workspaces/*/members"_s, FakeReply::json(CoreReplies::membersJson()).heldBy(members));
    makeFullSession();
    session->start();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    // Launched and not awaited, since the sign-in cannot finish while the gate is closed.
    session->launch([this]() -> QCoro::Task<> { co_await session->signInWithEmail(email(), password()); });
    // The profile comes with the login reply, ahead of the held member list, and is all the
    // registration needs.
    ASSERT_TRUE(spinUntil([&] { return session->profile().has_value(); }));
    ASSERT_NE(session->phase(), Session::Phase::SignedIn);
    await(session->registerDevice(u"a1b2"_s));
    EXPECT_EQ(requestCount("POST", u"/api/devices"_s), 1);
    members.release();
    EXPECT_TRUE(reachesPhase(Session::Phase::SignedIn));
}
