/*
 * Drives a session from its start to a settled phase against fake identity, service, clock and
 * cache, and checks what it shows, requests and stores on the way. With a signed-in member, a
 * usable snapshot in the cache gives the signed-in state at once and any login waits until later;
 * otherwise the login reply decides, and the workspace, its rights and the capability flags follow
 * from it. Without a member the session ends signed out with its caches cleared. Tests that loop
 * over cases destroy the session at the end of each one, but the identity, cache and preferences
 * live on, so what a case leaves there matters to the next.
 */
#include "fakes/reportcapture.h"
#include "session/sessionsnapshot.h"
#include "sessiontestfixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A file that cannot be opened or parsed gives an empty object, so the caller's comparisons fail
// on missing keys.
QJsonObject readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Builds a snapshot that differs from what a login would bring: the team workspace with the single
// right inbox:view and hasMisa unknown, where a real sync of that workspace yields four rights. A
// test can therefore tell restored data from fetched data. The user id and sync time are
// parameters because they decide whether the snapshot is used and whether it is stale.
SessionSnapshot snapshotOf(const QString& userId, QDateTime syncedAt)
{
    const LoginResponse login = fakes::CoreReplies::login();
    Profile profile = login.user;
    profile.id = userId;
    return SessionSnapshot::make(profile, login.workspaces, fakes::CoreReplies::teamWorkspaceId(),
                                 PermissionSet{false, {u"inbox:view"_s}}, syncedAt, true, std::nullopt);
}

} // namespace

TEST_F(SessionTest, SignInLogsInChoosesTheRememberedWorkspaceAndSavesTheSnapshot)
{
    preferences->setValue(u"lastWorkspaceId"_s, fakes::CoreReplies::teamWorkspaceId());
    makeSession();
    session->start();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));

    // The email is padded with spaces and tabs, and the sign-in has to succeed all the same.
    await(session->signInWithEmail(u" \t"_s + email() + u"\t "_s, password()));
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
    // The flags arrive after the phase has changed, so the checks below would race with them
    // without this second wait.
    ASSERT_TRUE(spinUntil([&] { return capabilities.asks == 1 && session->capabilities().hasMisa().has_value(); }));

    // The whole list is compared, so an extra or repeated phase change fails too.
    EXPECT_EQ(phases, (QList{Session::Phase::SignedOut, Session::Phase::SignedIn}));
    EXPECT_EQ(session->profile(), fakes::CoreReplies::login().user);
    EXPECT_EQ(session->workspaces(), fakes::CoreReplies::login().workspaces);
    EXPECT_EQ(session->workspace()->id, fakes::CoreReplies::teamWorkspaceId());
    EXPECT_EQ(session->permissions(),
              (PermissionSet{false, {u"inbox:view"_s, u"inbox:reply"_s, u"orders:view"_s, u"orders:manage"_s}}));
    EXPECT_EQ(session->capabilities().hasAssistant(), true);
    EXPECT_EQ(session->capabilities().hasMisa(), true); // asked because the member may view orders

    // Login first (with the identity's token), then the members of the chosen workspace.
    const auto login = service.requestsTo("POST", u"/api/auth/login"_s);
    ASSERT_EQ(login.size(), 1);
    EXPECT_EQ(login.first().header("Authorization"), "Bearer " + identity.lastIdToken(fakes::CoreReplies::userId()).toUtf8());
    const auto members = service.requestsTo("GET", u"/api/workspaces/ws-team/members"_s);
    ASSERT_EQ(members.size(), 1);
    // The header already names the new workspace, so the API client has to be switched to it
    // before the members are asked for.
    EXPECT_EQ(members.first().header("X-Workspace-Id"), QByteArray("ws-team"));
    EXPECT_EQ(callEngine.calls, (QStringList{u"reset"_s, u"configure:ws-team"_s})); // reset: the start signed out
    // Monitoring learns the user before a workspace is chosen, and the pair of both once it is.
    EXPECT_EQ(monitoring.users.first(), qMakePair(std::optional<QString>(u"u-lan"_s), std::optional<QString>()));
    EXPECT_EQ(monitoring.users.last(), qMakePair(std::optional<QString>(u"u-lan"_s), std::optional<QString>(u"ws-team"_s)));
    EXPECT_EQ(preferences->value(u"lastWorkspaceId"_s).toString(), u"ws-team"_s);

    // The snapshot file: field names as declared, permissions sorted, whole-second UTC sync time.
    const QJsonObject snapshot = readJson(cache->directory() + u"/session.json"_s);
    // QJsonObject returns its keys sorted, so this checks which keys exist and not the order they
    // were written in.
    QStringList keys = snapshot.keys();
    EXPECT_EQ(keys, (QStringList{u"allPermissions"_s, u"hasAssistant"_s, u"hasMisa"_s, u"permissions"_s, u"profile"_s,
                                 u"syncedAt"_s, u"workspaceID"_s, u"workspaces"_s}));
    EXPECT_EQ(snapshot.value("allPermissions"_L1), QJsonValue(false));
    EXPECT_EQ(snapshot.value("permissions"_L1).toArray(),
              (QJsonArray{u"inbox:reply"_s, u"inbox:view"_s, u"orders:manage"_s, u"orders:view"_s}));
    EXPECT_EQ(snapshot.value("syncedAt"_L1).toString(), u"2023-11-14T22:13:20Z"_s);
    EXPECT_EQ(snapshot.value("workspaceID"_L1).toString(), u"ws-team"_s);
    EXPECT_EQ(snapshot.value("profile"_L1).toObject().keys(),
              (QStringList{u"displayName"_s, u"email"_s, u"id"_s, u"photoUrl"_s}));
    EXPECT_EQ(snapshot.value("workspaces"_L1).toArray().at(0).toObject(),
              (QJsonObject{{"id"_L1, u"ws-own"_s}, {"name"_L1, u"Tiệm Bánh Lan"_s}, {"ownerId"_L1, u"u-lan"_s}}));
}

TEST_F(SessionTest, WithoutAUsableRememberedWorkspaceTheFirstIsChosen)
{
    const struct {
        const char* name;
        std::optional<QString> remembered;
    } cases[] = {{"nothing remembered", std::nullopt}, {"remembered one is gone", u"ws-closed"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every run stores the workspace it chose, so a value from earlier must go before "nothing
        // remembered" is true.
        preferences->remove(u"lastWorkspaceId"_s);
        if (c.remembered)
            preferences->setValue(u"lastWorkspaceId"_s, *c.remembered);
        makeSession();
        session->start();
        ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
        await(session->signInWithEmail(email(), password()));
        ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
        EXPECT_EQ(session->workspace()->id, u"ws-own"_s);
        EXPECT_TRUE(session->permissions().all); // the user owns it
        // The choice replaces the remembered id, including one like ws-closed that no longer
        // matches a workspace.
        EXPECT_EQ(preferences->value(u"lastWorkspaceId"_s).toString(), u"ws-own"_s);
        // The identity outlives the session, so without this the next case would start with a
        // member and not reach the signed-out phase it waits for.
        await(identityClient->signOut());
        ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
        session.reset();
    }
}

TEST_F(SessionTest, AFreshSnapshotShowsTheSignedInStateWithoutALogin)
{
    // Ages are subtracted from the clock, so -3600s puts the sync time an hour ahead. Exactly 900
    // s is still fresh and 900.5 s is not; a future time counts as fresh.
    const struct {
        const char* name;
        std::chrono::milliseconds age;
        bool resync;
    } cases[] = {
        {"100 s old", 100s, false},
        {"exactly 900 s old", 900s, false},
        {"900.5 s old", 900500ms, true},
        {"synced in the future", -3600s, false},
    };
    // Once is enough for all cases, since destroying the session does not sign the identity out.
    signInAtIdentity();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.clearRequests();
        capabilities.asks = 0;
        cache->save(snapshotOf(fakes::CoreReplies::userId(), clock.now().addMSecs(-c.age.count())), u"session"_s);
        preferences->setValue(u"lastWorkspaceId"_s, u"ws-own"_s); // not consulted when restoring
        makeSession();
        session->start();
        ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
        // The snapshot says ws-team and the preference ws-own, so this shows which of the two was
        // followed.
        EXPECT_EQ(session->workspace()->id, u"ws-team"_s);
        EXPECT_EQ(session->permissions(), (PermissionSet{false, {u"inbox:view"_s}}));
        EXPECT_EQ(session->capabilities().hasAssistant(), true);
        EXPECT_EQ(session->capabilities().hasMisa(), std::nullopt);
        EXPECT_EQ(session->api().workspaceId(), u"ws-team"_s);
        EXPECT_EQ(requestCount("POST", u"/api/auth/login"_s), 0);

        // Behind the main view: after the inbox's first load (or 5 s), a stale one resynchronises.
        session->setInboxLoaded(true);
        clock.advance(1s); // whole seconds: the snapshot's sync time has no fraction either
        // The capability question is asked for fresh and stale snapshots alike, so it marks the
        // point where the deferred work has run and the number of logins can be judged.
        ASSERT_TRUE(spinUntil([&] { return capabilities.asks >= 1; }));
        EXPECT_EQ(requestCount("POST", u"/api/auth/login"_s), c.resync ? 1 : 0);
        EXPECT_EQ(session->phase(), Session::Phase::SignedIn);
        session.reset();
    }
}

TEST_F(SessionTest, DeferredStartWaitsAtMostFiveSecondsForTheInbox)
{
    signInAtIdentity();
    // At 1000 s the snapshot is past the 900 s limit, so a login is due as soon as the wait ends.
    // The inbox is never reported as loaded here, which leaves only the timeout to end it.
    cache->save(snapshotOf(fakes::CoreReplies::userId(), clock.now().addSecs(-1000)), u"session"_s);
    makeSession();
    session->start();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
    // The clock may only move once the session is sleeping on it; moved earlier, the five seconds
    // would be counted from a later time and the last step would fall short.
    ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 1; }));
    clock.advance(4900ms);
    // Gives a login sent too early the chance to show up before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(requestCount("POST", u"/api/auth/login"_s), 0);
    // 4900 ms and 100 ms make exactly the 5 s limit.
    clock.advance(100ms);
    ASSERT_TRUE(spinUntil([&] { return requestCount("POST", u"/api/auth/login"_s) == 1; }));
}

TEST_F(SessionTest, UnusableSnapshotsAreIgnoredAndTheLoginDecides)
{
    signInAtIdentity();
    // Each snapshot has one thing wrong: the first two are brand new and differ from a usable one
    // only in the user id or in the empty workspace list, and the third lacks required keys.
    const struct {
        const char* name;
        std::function<void(FileListCache&)> store;
    } cases[] = {
        {"another user's", [&](FileListCache& c) { c.save(snapshotOf(u"u-other"_s, clock.now()), u"session"_s); }},
        {"without workspaces",
         [&](FileListCache& c) {
             SessionSnapshot s = snapshotOf(fakes::CoreReplies::userId(), clock.now());
             s.workspaces.clear();
             c.save(s, u"session"_s);
         }},
        {"unreadable", [](FileListCache& c) { c.saveData("{\"profile\":{}}", u"session"_s); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.clearRequests();
        // The list of phases is kept across sessions, so the one from the previous case would
        // spoil the comparison below.
        phases.clear();
        c.store(*cache);
        makeSession();
        session->start();
        ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
        EXPECT_EQ(phases, QList{Session::Phase::SignedIn}); // loading until the login returned
        EXPECT_EQ(requestCount("POST", u"/api/auth/login"_s), 1);
        // For the snapshot of u-other this also proves that the profile came from the login and
        // not from the cache.
        EXPECT_EQ(session->profile()->id, fakes::CoreReplies::userId());
        session.reset();
    }
}

// From the identity's member until the service has answered, the session says that it is completing the
// sign-in (the root view compiles the main view meanwhile); the phase it ends in follows the answer.
TEST_F(SessionTest, CompletingTheSignInLastsFromTheIdentitysMemberToTheServicesAnswer)
{
    const struct {
        const char* name;
        bool remembered; // at start, or signed in on the sign-in screen
        int loginStatus;
        Session::Phase during;
        Session::Phase after;
    } cases[] = {
        {"a remembered member at start", true, 200, Session::Phase::Loading, Session::Phase::SignedIn},
        {"a member signing in", false, 200, Session::Phase::SignedOut, Session::Phase::SignedIn},
        {"a member the service refuses", false, 403, Session::Phase::SignedOut, Session::Phase::SignedOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The gate holds the login reply back, which keeps the session in the middle of the
        // sign-in long enough to look at it.
        fakes::ReplyGate login;
        const QByteArray body = c.loginStatus == 200 ? fakes::CoreReplies::loginJson()
                                                     : QByteArray(R"({"message":"Không được phép"})");
        service.on("POST", u"/api/auth/login"_s, fakes::FakeReply::json(c.loginStatus, body).heldBy(login));
        // Signing in before the session exists is what makes the member a remembered one.
        if (c.remembered)
            signInAtIdentity();
        makeSession();
        // Each change is stored with the phase at that very moment, which a check after the wait
        // could no longer tell.
        QList<std::pair<bool, Session::Phase>> changes;
        QObject::connect(session.get(), &Session::completingSignInChanged,
                         [&] { changes.append({session->isCompletingSignIn(), session->phase()}); });
        session->start();
        if (!c.remembered) {
            ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
            await(session->signInWithEmail(email(), password()));
        }
        ASSERT_TRUE(login.waitForArrivals());
        EXPECT_TRUE(session->isCompletingSignIn());
        EXPECT_EQ(session->phase(), c.during);

        login.release();
        ASSERT_TRUE(spinUntil([&] { return !session->isCompletingSignIn(); }));
        ASSERT_TRUE(reachesPhase(c.after));
        // The flag drops while the old phase still stands, and the phase follows. For a member
        // signing in, the list is true with SignedOut, then false with SignedOut, and only
        // afterwards comes SignedIn.
        EXPECT_EQ(changes, (QList<std::pair<bool, Session::Phase>>{{true, c.during}, {false, c.during}}));
        // A refused member may already be signed out by the session itself; the others have to be
        // signed out here so that the next case starts with nobody.
        if (identityClient->currentUser())
            await(identityClient->signOut());
        ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
        session.reset();
    }
}

TEST_F(SessionTest, NobodySignedInResetsAndClearsTheListCaches)
{
    // One list cache and one snapshot are stored so that the empty directory below proves both
    // were removed.
    cache->saveData("[]", u"inbox-ws-own"_s);
    cache->save(snapshotOf(fakes::CoreReplies::userId(), clock.now()), u"session"_s);
    makeSession();
    session->start();
    session->start(); // the root view may start it again: still one listener
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    EXPECT_EQ(phases, QList{Session::Phase::SignedOut});
    EXPECT_TRUE(QDir(cache->directory()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(session->profile(), std::nullopt);
    // A second listener from the repeated start would show up here as a second reset.
    EXPECT_EQ(callEngine.calls, QStringList{u"reset"_s});
    EXPECT_EQ(service.requests().size(), 0);
}

TEST_F(SessionTest, WithoutIdentityConfigurationTheSignInScreenShows)
{
    makeSession(false);
    session->start();
    // There is no wait before this check: with no identity client to hear from, start has to set
    // the phase before it returns.
    EXPECT_EQ(session->phase(), Session::Phase::SignedOut);
    session->start();
    EXPECT_EQ(phases.size(), 1); // nobody is told twice
}

TEST_F(SessionTest, ForbiddenLoginShowsTheServiceMessageAndSignsOutWithoutAReport)
{
    service.on("POST", u"/api/auth/login"_s,
               fakes::FakeReply::json(403, R"({"message":"Tài khoản chưa được mời vào cửa hàng nào"})"));
    fakes::ReportCapture reports;
    // A token is needed for the check on device requests below to mean something, because without
    // one even a full sign-out sends no DELETE.
    push.token = u"abc123"_s;
    makeSession();
    session->start();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    await(session->signInWithEmail(email(), password()));
    ASSERT_TRUE(spinUntil([&] { return !identityClient->currentUser() && session->loginNotice(); }));
    ASSERT_TRUE(spinUntil([&] { return callEngine.calls.count(u"reset"_s) == 3; })); // start, refusal, sign-out
    EXPECT_EQ(session->phase(), Session::Phase::SignedOut);

    EXPECT_FALSE(phases.contains(Session::Phase::SignedIn));
    EXPECT_EQ(session->loginNotice(), u"Tài khoản chưa được mời vào cửa hàng nào"_s);
    // A refusal goes to the login notice and not to the load error, which is kept for failures
    // worth retrying, like the 503 in the next test.
    EXPECT_EQ(session->loadError(), std::nullopt);
    EXPECT_TRUE(reports.entries().isEmpty());
    EXPECT_TRUE(callEngine.calls.contains(u"reset"_s));
    EXPECT_EQ(requestCount("DELETE", u"/api/devices/*"_s), 0); // not the full sign-out

    session->clearLoginNotice();
    EXPECT_EQ(session->loginNotice(), std::nullopt);
}

TEST_F(SessionTest, AFailedFirstLoginShowsTheLoadErrorAndRetries)
{
    // The first login gets the 503 and the second one succeeds, so the order of the replies
    // carries the test.
    service.onSequence("POST", u"/api/auth/login"_s,
                       {fakes::FakeReply::json(503, R"({"message":"Máy chủ đang bảo trì"})"),
                        fakes::FakeReply::json(fakes::CoreReplies::loginJson())});
    fakes::ReportCapture reports;
    makeSession();
    session->start();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    await(session->signInWithEmail(email(), password()));
    // Unlike a 403, a 503 keeps the member signed in: the phase is SignedIn with an error and no
    // workspace, so code that runs in this phase cannot count on having one.
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
    EXPECT_EQ(session->loadError(), u"Máy chủ đang bảo trì"_s);
    EXPECT_EQ(session->workspace(), std::nullopt);
    // This failure is reported once, where the refusal above is not reported at all.
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"Session.syncWithBackend"_s);

    // The retry needs no new sign-in, since the identity still has its member. Once it returns,
    // the error is cleared and the workspace chosen.
    await(session->syncWithBackend()); // "Thử lại"
    EXPECT_EQ(session->loadError(), std::nullopt);
    EXPECT_EQ(session->workspace()->id, u"ws-own"_s);
}
