/*
 * Drives a session against a fake service, a fake clock and a push coordinator spy to check how
 * push is set up at start and where opened notifications lead. A test usually primes the spy
 * first, then builds and starts the session, and compares the requests the service saw with the
 * state of session->pushRouter(). Asynchronous work moves on through spinUntil, processEvents and
 * clock.advance. The service and the spy stay in place between the sessions of a loop, so looped
 * tests set the starting state again for each case. The last test works on a bare router and
 * coordinator without a session.
 */
#include "sessionflowfixture.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using fakes::CoreReplies;
using Kind = PushCoordinatorSpy::Kind;

// Writes each capability question into the shared log.
class LoggingProbe final : public CapabilityProbe {
public:
    // Keeps a reference, so the list has to outlive the probe.
    explicit LoggingProbe(QStringList& log) : m_log(log) {}
    QCoro::Task<bool> hasAssistantChannels() override
    {
        // The entry is written before the answer is returned, so its place in the log is the
        // moment the question was asked.
        m_log.append(u"capabilities"_s);
        co_return true;
    }
    QCoro::Task<bool> hasMisaChannels() override { co_return false; }

private:
    QStringList& m_log;
};

class SessionPushTest : public SessionFlowTest {
protected:
    // Leaves nothing of the last sign-in for the next case. The session goes before the identity
    // client because it works through a plain pointer to it, and the keyring is emptied so that a
    // new client finds no stored user.
    void restartSignedOut()
    {
        session.reset();
        identityClient.reset();
        keyring.entries.clear();
    }

    // Builds a saved session for the owned workspace from the standard login reply, with the time
    // of its sync moved back by age. The tests use 1000 s for a snapshot that is stale and 10 s
    // for one that is still fresh.
    SessionSnapshot snapshotAged(std::chrono::seconds age)
    {
        const LoginResponse login = CoreReplies::login();
        return SessionSnapshot::make(login.user, login.workspaces, CoreReplies::ownedWorkspaceId(),
                                     PermissionSet{true, {}}, clock.now().addSecs(-age.count()), true, true);
    }
};

} // namespace

TEST_F(SessionPushTest, DeferredStartUpRunsInOrderBehindTheMainView)
{
    QStringList log;
    LoggingProbe logging(log);
    probe = &logging;
    pushSpy.log = &log;
    pushSpy.token = u"ab12cd"_s;
    QObject::connect(&service, &fakes::FakeService::requestReceived, [&](const fakes::RecordedRequest& r) {
        log.append(QString::fromLatin1(r.method + ' ' + r.path));
    });
    signInAtIdentity();
    cache->save(snapshotAged(1000s), u"session"_s); // stale: a resync comes first
    // Signing in at the identity service may already have left entries, so both records are
    // emptied and what follows belongs to the session's start.
    service.clearRequests();
    log.clear();
    makeFullSession();
    session->start();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));

    // Nothing until the inbox has loaded, or 5 s have passed in 0.1 s steps.
    ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 1; }));
    EXPECT_EQ(clock.pendingDurations(), QList{100ms});
    // 4.9 s in all, one step short of the limit. The next 100 ms make it 5.0 s and let the
    // start-up go on.
    clock.advance(4900ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.isEmpty());
    clock.advance(100ms);
    // The capability question and the device request finish independently of the test, so both
    // have to be in the log before positions are compared.
    ASSERT_TRUE(spinUntil([&] { return !log.isEmpty() && log.last() == u"capabilities"_s && log.contains(u"POST /api/devices"_s); }));

    // Gives the first position of an event. For the status, which is asked twice, the comparisons
    // below therefore use the first ask.
    const auto at = [&](const QString& event) { return log.indexOf(event); };
    EXPECT_LT(at(u"POST /api/auth/login"_s), at(u"status"_s));
    EXPECT_EQ(log.count(u"status"_s), 2); // asked again before registering with the platform
    EXPECT_LT(at(u"status"_s), at(u"platform registration"_s));
    EXPECT_LT(at(u"platform registration"_s), at(u"POST /api/devices"_s));
    EXPECT_EQ(log.last(), u"capabilities"_s);
    const auto devices = service.requestsTo("POST", u"/api/devices"_s);
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(devices.first().body).object().value("token"_L1).toString(), u"ab12cd"_s);
}

TEST_F(SessionPushTest, DeferredStartUpDoesNotWaitForAnInboxAlreadyLoaded)
{
    signInAtIdentity();
    cache->save(snapshotAged(10s), u"session"_s);
    makeFullSession();
    // Has to come before start(), so that the start-up finds the inbox loaded at its first look
    // and never sleeps on the clock.
    session->setInboxLoaded(true);
    // Taken as a baseline, so the test depends on one further ask and not on the total.
    const int asked = capabilities.asks;
    session->start();
    ASSERT_TRUE(spinUntil([&] { return capabilities.asks == asked + 1; }));
    EXPECT_EQ(clock.sleepers(), 0);
    EXPECT_EQ(requestCount("POST", u"/api/auth/login"_s), 0); // fresh: no resync
}

// The two registrations have separate conditions: the platform one follows the permission, the one
// at the service follows a known token. A denied permission with token t1 gives 0 and 1, an
// authorized one without a token gives 1 and 0.
TEST_F(SessionPushTest, PermissionStateDecidesBetweenThePrimerAndTheRegistrations)
{
    using A = PushAuthorization;
    const struct {
        const char* name;
        // The answers to successive status asks. With Denied then Authorized the second answer
        // counts, so the platform registration runs and no primer shows.
        QList<A> statuses;
        bool snoozed;
        std::optional<QString> token;
        bool primer;
        int platform;
        int service;
    } cases[] = {
        {"not asked yet", {A::NotDetermined}, false, std::nullopt, true, 0, 0},
        {"not asked yet, primer snoozed", {A::NotDetermined}, true, std::nullopt, false, 0, 0},
        {"denied, a token known from before", {A::Denied}, false, u"t1"_s, false, 0, 1},
        {"authorized without a token yet", {A::Authorized}, false, std::nullopt, false, 1, 0},
        {"authorized with a token", {A::Authorized}, false, u"t1"_s, false, 1, 1},
        {"provisional", {A::Provisional}, false, std::nullopt, false, 1, 0},
        {"ephemeral", {A::Ephemeral}, false, std::nullopt, false, 0, 0},
        {"allowed between the two asks", {A::Denied, A::Authorized}, false, std::nullopt, false, 1, 0},
    };
    int registrations = 0;
    // Connected once for the whole loop, because the service is shared by the cases. The
    // comparison yields 0 or 1, which is added to the counter, and the counter goes back to 0
    // before each sign-in.
    QObject::connect(&service, &fakes::FakeService::requestReceived, [&](const fakes::RecordedRequest& r) {
        registrations += r.method == "POST" && r.path == "/api/devices";
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pushSpy.statuses = c.statuses;
        pushSpy.snoozed = c.snoozed;
        pushSpy.token = c.token;
        pushSpy.platformRegistrations = 0;
        registrations = 0;
        // The spy is primed before this call because the push start-up reads it during the
        // sign-in. The results are read straight afterwards, without another wait.
        signIn();
        EXPECT_EQ(session->pushRouter().showPushPrimer(), c.primer);
        EXPECT_EQ(pushSpy.platformRegistrations, c.platform);
        EXPECT_EQ(registrations, c.service);
        restartSignedOut();
    }
}

TEST_F(SessionPushTest, TokensAndForegroundPushesReachTheService)
{
    signIn();
    pushSpy.deliverToken(u"ffee01"_s);
    // Delivering a token only starts the request, so the test waits for it to arrive.
    ASSERT_TRUE(spinUntil([&] { return requestCount("POST", u"/api/devices"_s) == 1; }));
    EXPECT_EQ(QJsonDocument::fromJson(service.requestsTo("POST", u"/api/devices"_s).first().body)
                  .object()
                  .value("token"_L1)
                  .toString(),
              u"ffee01"_s);

    // Compared as a difference. Two pushes in a row have to add 2, so they are not merged into one
    // refresh, and the tick moves before foregroundPush() returns.
    const int tick = session->pushRouter().inboxRefreshTick();
    pushSpy.foregroundPush();
    pushSpy.foregroundPush();
    EXPECT_EQ(session->pushRouter().inboxRefreshTick(), tick + 2);
}

TEST_F(SessionPushTest, AnOpenedNotificationSelectsOnlyOneOfTheUsersOwnWorkspaces)
{
    const struct {
        const char* name;
        Kind kind;
        std::optional<QString> workspace;
        QString selected;
        // Counts member list requests, which a change of workspace makes. Opening an item in the
        // workspace already selected makes none.
        int selections;
        // An id that matches none of the user's workspaces stays pending and leaves the selection
        // alone, while an empty id is treated like a missing one.
        std::optional<QString> stillPending;
    } cases[] = {
        {"a conversation in the other workspace", Kind::Conversation, u"ws-team"_s, u"ws-team"_s, 1, std::nullopt},
        {"a call in the current workspace", Kind::Call, u"ws-own"_s, u"ws-own"_s, 0, std::nullopt},
        {"an internal chat without a workspace", Kind::InternalChat, std::nullopt, u"ws-own"_s, 0, std::nullopt},
        {"an empty workspace id", Kind::Conversation, u""_s, u"ws-own"_s, 0, std::nullopt},
        {"a workspace the user is not in", Kind::Conversation, u"ws-stranger"_s, u"ws-own"_s, 0, u"ws-stranger"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, since the first one moves the selection to ws-team.
        preferences->setValue(u"lastWorkspaceId"_s, u"ws-own"_s);
        signIn();
        pushSpy.open(c.kind, u"item-7"_s, c.workspace);
        // For the cases expecting 0 this holds at once. The events processed next give an unwanted
        // selection the chance to show up before the count is checked again.
        ASSERT_TRUE(spinUntil([&] { return requestCount("GET", u"/api/workspaces/*/members"_s) == c.selections; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(session->workspace()->id, c.selected);
        EXPECT_EQ(requestCount("GET", u"/api/workspaces/*/members"_s), c.selections);
        EXPECT_EQ(session->pushRouter().pendingWorkspaceId(), c.stillPending);
        const std::optional<QString> item{u"item-7"_s};
        // The item has to land in the slot of its kind and leave the other two empty.
        EXPECT_EQ(session->pushRouter().pendingConversationId(), c.kind == Kind::Conversation ? item : std::nullopt);
        EXPECT_EQ(session->pushRouter().pendingCallId(), c.kind == Kind::Call ? item : std::nullopt);
        EXPECT_EQ(session->pushRouter().pendingInternalChatId(), c.kind == Kind::InternalChat ? item : std::nullopt);

        // A conversation opened from inside the app forgets the workspace an open asked for.
        session->pushRouter().openConversation(u"c-2"_s);
        EXPECT_EQ(session->pushRouter().pendingWorkspaceId(), std::nullopt);
        EXPECT_EQ(session->pushRouter().pendingConversationId(), u"c-2"_s);
        session->pushRouter().setPendingConversationId(std::nullopt);
        session->pushRouter().setPendingCallId(std::nullopt);
        session->pushRouter().setPendingInternalChatId(std::nullopt);
        restartSignedOut();
    }
}

TEST_F(SessionPushTest, AnOpenThatLaunchedTheAppWaitsForTheWorkspaceList)
{
    // Login at launch: the open is applied once the workspaces are known.
    preferences->setValue(u"lastWorkspaceId"_s, u"ws-own"_s);
    // No session exists yet. The open is kept until makeFullSession() connects a router, which
    // shows it as pending even before start().
    pushSpy.open(Kind::Conversation, u"c-9"_s, u"ws-team"_s);
    signInAtIdentity();
    makeFullSession();
    EXPECT_EQ(session->pushRouter().pendingConversationId(), u"c-9"_s);
    EXPECT_EQ(session->pushRouter().pendingWorkspaceId(), u"ws-team"_s);
    session->start();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
    // The workspace asked for by the open wins over the remembered ws-own.
    ASSERT_TRUE(spinUntil([&] { return session->workspace()->id == u"ws-team"_s; }));
    EXPECT_EQ(session->pushRouter().pendingWorkspaceId(), std::nullopt);
    // Only the session goes. The identity client and the keyring keep their user, so the next
    // session can be restored from the snapshot.
    session.reset();

    // Restored from a fresh snapshot: no login, so the item opens in the restored workspace.
    pushSpy.open(Kind::Conversation, u"c-10"_s, u"ws-team"_s);
    cache->save(snapshotAged(10s), u"session"_s);
    makeFullSession();
    session->start();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
    EXPECT_EQ(session->workspace()->id, u"ws-own"_s);
    EXPECT_EQ(session->pushRouter().pendingConversationId(), u"c-10"_s);
    EXPECT_EQ(session->pushRouter().pendingWorkspaceId(), u"ws-team"_s);
}

// The coordinator outlives a router that went without uninstalling: what the platform delivers afterwards
// reaches no hook and touches nothing of the router (ASan would see it).
TEST_F(SessionPushTest, ARouterGoneBeforeItsCoordinatorIsNeverCalled)
{
    PushCoordinatorSpy coordinator;
    int hooksRun = 0;
    auto router = std::make_unique<PushRouter>(&coordinator);
    PushRouter::Hooks hooks;
    hooks.tokenArrived = [&](const QString&) { ++hooksRun; };
    hooks.opened = [&] { ++hooksRun; };
    router->install(std::move(hooks));
    coordinator.open(Kind::Call, u"call-1"_s, std::nullopt);
    // Shows that the hooks are connected while the router lives, which gives the final count its
    // meaning.
    ASSERT_EQ(hooksRun, 1);
    ASSERT_EQ(router->pendingCallId(), u"call-1"_s);

    router.reset();
    coordinator.deliverToken(u"ffee"_s);
    coordinator.foregroundPush();
    for (const Kind kind : {Kind::Conversation, Kind::Call, Kind::InternalChat})
        coordinator.open(kind, u"item-2"_s, u"ws-own"_s);
    // Five deliveries followed the reset, a token, a foreground push and three opens, and the
    // count is still the 1 from before.
    EXPECT_EQ(hooksRun, 1);
}
