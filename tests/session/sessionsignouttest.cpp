#include "identity/identityerror.h"
#include "sessiontestfixture.h"

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The identity client of the test whose sign-out fails without telling anyone, as a broken one might.
class StuckSignOutIdentity final : public IdentityClient {
public:
    explicit StuckSignOutIdentity(IdentityClient& real) : m_real(real) {}
    int signOutCalls = 0;
    int addAuthStateListener(Listener listener) override { return m_real.addAuthStateListener(std::move(listener)); }
    void removeAuthStateListener(int handle) override { m_real.removeAuthStateListener(handle); }
    std::optional<IdentityUser> currentUser() const override { return m_real.currentUser(); }
    std::optional<QString> clientId() const override { return m_real.clientId(); }
    QCoro::Task<IdentityUser> signIn(IdentityCredential c) override { co_return co_await m_real.signIn(c); }
    QCoro::Task<QString> idToken(bool force) override { co_return co_await m_real.idToken(force); }
    QCoro::Task<> reauthenticate(IdentityCredential c) override { co_await m_real.reauthenticate(c); }
    QCoro::Task<> deleteUser() override { co_await m_real.deleteUser(); }
    QCoro::Task<> signOut() override
    {
        ++signOutCalls;
        throw IdentityError(IdentityError::KeychainError);
        co_return;
    }

private:
    IdentityClient& m_real;
};

class SessionSignOutTest : public SessionTest {
protected:
    void signIn()
    {
        capabilities.asks = 0;
        ASSERT_NO_FATAL_FAILURE(signInNewSession());
        ASSERT_TRUE(spinUntil([&] { return capabilities.asks == 1; }));
        callEngine.calls.clear();
        service.clearRequests();
    }

    // Runs one request through the session's API client and ignores its failure.
    void launchRequest(const QString& path)
    {
        scope.launch([this, path]() -> QCoro::Task<> {
            try {
                co_await session->api().json<EmptyResponse>(u"GET"_s, path);
            } catch (const Error&) {
            }
            ++requestsEnded;
        });
    }

    bool cacheIsEmpty() const
    {
        return QDir(cache->directory()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    CancelScope scope;
    int requestsEnded = 0;
};

} // namespace

TEST_F(SessionSignOutTest, TwoExpiredRequestsGiveOneNoticeAndOneSignOut)
{
    signIn();
    push.token = u"a1b2c3"_s;
    service.on("GET", u"/api/orders"_s, fakes::FakeReply::json(401, R"({"message":"Unauthorized"})"));
    int notices = 0;
    QObject::connect(session.get(), &Session::noticeChanged, [&] { ++notices; });

    launchRequest(u"/orders"_s);
    launchRequest(u"/orders"_s);
    ASSERT_TRUE(spinUntil([&] { return requestsEnded == 2 && session->phase() == Session::Phase::SignedOut; }));
    ASSERT_TRUE(spinUntil([&] { return cacheIsEmpty(); }));

    EXPECT_EQ(notices, 1);
    EXPECT_EQ(session->notice(), u"Phiên đăng nhập đã hết hạn, vui lòng đăng nhập lại."_s);
    // Each request was tried twice (the second time with a refreshed token), then one sign-out followed.
    EXPECT_EQ(requestCount("GET", u"/api/orders"_s), 4);
    const auto unregister = service.requestsTo("DELETE", u"/api/devices/*"_s);
    ASSERT_EQ(unregister.size(), 1);
    EXPECT_EQ(unregister.first().path, QByteArray("/api/devices/a1b2c3"));
    EXPECT_TRUE(callEngine.calls.contains(u"reset"_s));
    EXPECT_EQ(identityClient->currentUser(), std::nullopt);
    EXPECT_EQ(session->profile(), std::nullopt);
    EXPECT_EQ(session->api().workspaceId(), std::nullopt);
    // The notice and the remembered workspace outlive the sign-out.
    EXPECT_EQ(preferences->value(u"lastWorkspaceId"_s).toString(), u"ws-own"_s);
}

TEST_F(SessionSignOutTest, SigningOutTwiceUnregistersOnce)
{
    signIn();
    push.token = u"ffee"_s;
    session->signOut();
    session->signOut();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    ASSERT_TRUE(spinUntil([&] { return cacheIsEmpty(); }));
    EXPECT_EQ(requestCount("DELETE", u"/api/devices/*"_s), 1);
    EXPECT_EQ(session->notice(), std::nullopt);

    // A 401 once signed out shows nothing.
    service.on("GET", u"/api/orders"_s, fakes::FakeReply::json(401, "{}"));
    launchRequest(u"/orders"_s);
    ASSERT_TRUE(spinUntil([&] { return requestsEnded == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(session->notice(), std::nullopt);
}

TEST_F(SessionSignOutTest, SignOutGoesOnWithoutATokenOrAService)
{
    const struct {
        const char* name;
        std::optional<QString> token;
        bool serviceDown;
        int unregisterRequests;
    } cases[] = {
        {"no push token", std::nullopt, false, 0},
        {"service refuses the unregistration", u"abcd"_s, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn();
        push.token = c.token;
        if (c.serviceDown)
            service.on("DELETE", u"/api/devices/*"_s, fakes::FakeReply::json(500, R"({"message":"Lỗi"})"));
        session->signOut();
        ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
        EXPECT_EQ(requestCount("DELETE", u"/api/devices/*"_s), c.unregisterRequests);
        EXPECT_TRUE(callEngine.calls.contains(u"reset"_s));
        EXPECT_EQ(session->notice(), std::nullopt);
        session.reset();
        identityClient.reset();
    }
}

TEST_F(SessionSignOutTest, ALateLoginReplyAfterSignOutNeverShowsTheSignedInState)
{
    fakes::ReplyGate login;
    service.on("POST", u"/api/auth/login"_s, fakes::FakeReply::json(fakes::CoreReplies::loginJson()).heldBy(login));
    makeSession();
    session->start();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    await(session->signInWithEmail(email(), password()));
    ASSERT_TRUE(login.waitForArrivals(1));

    session->signOut(); // while the login is still on its way
    login.release();
    ASSERT_TRUE(spinUntil([&] { return finished.contains(u"/api/auth/login"_s); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(phases.contains(Session::Phase::SignedIn));
    EXPECT_EQ(session->phase(), Session::Phase::SignedOut);
    EXPECT_EQ(session->profile(), std::nullopt);
    EXPECT_EQ(session->workspace(), std::nullopt);
    EXPECT_EQ(requestCount("GET", u"/api/workspaces/*/members"_s), 0);
    EXPECT_TRUE(cacheIsEmpty());
}

TEST_F(SessionSignOutTest, SwitchingWorkspacesNeverCarriesPermissionsOrFlags)
{
    signIn(); // in ws-own, which the user owns
    ASSERT_TRUE(session->permissions().all);
    ASSERT_EQ(session->capabilities().hasAssistant(), true);
    const Workspace own = session->workspaces().at(0);
    const Workspace team = session->workspaces().at(1);

    // The member list of the other workspace cannot be read: nothing of the owner's rights stays.
    service.on("GET", u"/api/workspaces/ws-team/members"_s, fakes::FakeReply::json(500, "{}"));
    QList<PermissionSet> seen;
    QObject::connect(session.get(), &Session::permissionsChanged, [&] { seen.append(session->permissions()); });
    QList<std::optional<bool>> assistant;
    QObject::connect(&session->capabilities(), &CapabilityFlags::hasAssistantChanged, [&] { assistant.append(session->capabilities().hasAssistant()); });
    capabilities.assistant = false;
    await(session->select(team));
    EXPECT_EQ(session->permissions(), PermissionSet{});
    EXPECT_EQ(seen, QList{PermissionSet{}});
    EXPECT_FALSE(session->permissionsPending()); // read and failed: no rights, nothing more to wait for
    ASSERT_TRUE(spinUntil([&] { return session->capabilities().hasAssistant().has_value(); }));
    EXPECT_EQ(assistant, (QList<std::optional<bool>>{std::nullopt, false})); // unknown first, never the old true
    EXPECT_EQ(session->capabilities().hasMisa(), std::nullopt); // no "orders:view" here: not asked
    EXPECT_EQ(callEngine.calls, QStringList{u"configure:ws-team"_s});

    // A slow member list of a workspace already left is dropped when it arrives.
    fakes::ReplyGate slow;
    service.on("GET", u"/api/workspaces/ws-team/members"_s,
               fakes::FakeReply::json(fakes::CoreReplies::membersJson()).heldBy(slow));
    bool firstDone = false;
    scope.launch([&]() -> QCoro::Task<> {
        co_await session->select(team);
        firstDone = true;
    });
    ASSERT_TRUE(slow.waitForArrivals(1));
    await(session->select(own));
    slow.release();
    ASSERT_TRUE(spinUntil([&] { return firstDone; }));
    EXPECT_EQ(session->workspace(), own);
    EXPECT_TRUE(session->permissions().all);
    EXPECT_EQ(preferences->value(u"lastWorkspaceId"_s).toString(), u"ws-own"_s);
}

// Between a switch and the member list, no right is known: the rights are pending, not missing, until the
// newest selection has read them.
TEST_F(SessionSignOutTest, TheRightsOfAWorkspaceSwitchedToArePendingUntilTheNewestSelectionReadsThem)
{
    signIn();
    const Workspace team = session->workspaces().at(1);
    fakes::ReplyGate held;
    service.on("GET", u"/api/workspaces/ws-team/members"_s,
               fakes::FakeReply::json(fakes::CoreReplies::membersJson()).heldBy(held));
    int done = 0;
    for (int i = 0; i < 2; ++i) {
        // Chosen twice: the second choice is no switch, and still ends the wait.
        scope.launch([&]() -> QCoro::Task<> {
            co_await session->select(team);
            ++done;
        });
        ASSERT_TRUE(held.waitForArrivals(i + 1));
        EXPECT_TRUE(session->permissionsPending());
        EXPECT_EQ(session->permissions(), PermissionSet{});
    }
    held.release();
    ASSERT_TRUE(spinUntil([&] { return done == 2; }));
    EXPECT_FALSE(session->permissionsPending());
    EXPECT_TRUE(session->permissions().can(u"inbox:view"_s));
}

TEST_F(SessionSignOutTest, AFailedIdentitySignOutStillSignsOutHere)
{
    identityClient = std::make_unique<RestIdentityClient>(identity.config(), network, keyring, clock);
    StuckSignOutIdentity stuck(*identityClient);
    identityOverride = &stuck;
    signIn();

    session->signOut();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    EXPECT_EQ(stuck.signOutCalls, 1);
    EXPECT_TRUE(cacheIsEmpty());
    EXPECT_EQ(session->profile(), std::nullopt);

    // Not stuck: a later sign-out request is carried out again.
    session->signOut();
    ASSERT_TRUE(spinUntil([&] { return stuck.signOutCalls == 2; }));
}

TEST_F(SessionSignOutTest, AnAccountRevokedElsewhereEndsTheSessionAndTheCallEngine)
{
    signIn();
    identity.revokeTokens(fakes::CoreReplies::userId());
    service.on("GET", u"/api/orders"_s, fakes::FakeReply::json(401, "{}"));
    launchRequest(u"/orders"_s); // refused; the forced refresh then learns that the tokens were revoked
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    EXPECT_EQ(callEngine.calls, QStringList{u"reset"_s});
    EXPECT_TRUE(cacheIsEmpty());
    EXPECT_FALSE(keyring.entries.contains(RestIdentityClient::secretKey()));
}

// The session's own work ends with the session: whatever it waited for arrives after it is gone and nothing of
// the rest of that work runs (ASan would see it touch the dead session; the spies see what it would have done).
TEST_F(SessionSignOutTest, WorkWaitingWhenTheSessionGoesDoesNothingAfterwards)
{
    const struct {
        const char* name;
        QByteArray method;
        QString path;
        QByteArray usualReply; // given back to the route for the next case
        std::function<void()> start;
    } cases[] = {
        {"a sign-out waiting on the device unregistration", "DELETE", u"/api/devices/*"_s, "{}",
         [this] {
             push.token = u"ffee"_s;
             session->signOut();
         }},
        {"a workspace switch waiting on the member list", "GET", u"/api/workspaces/*/members"_s,
         fakes::CoreReplies::membersJson(),
         [this] { session->selectWorkspace(fakes::CoreReplies::teamWorkspaceId()); }},
        {"a retried sync waiting on the login", "POST", u"/api/auth/login"_s, fakes::CoreReplies::loginJson(),
         [this] { session->retrySync(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn();
        fakes::ReplyGate gate;
        service.on(c.method, c.path, fakes::FakeReply::json("{}").heldBy(gate));
        c.start();
        ASSERT_TRUE(gate.waitForArrivals(1));
        const QStringList engineCalls = callEngine.calls;
        const qsizetype monitored = monitoring.users.size();
        const qsizetype ended = finished.size();
        session.reset();
        gate.release();
        ASSERT_TRUE(spinUntil([&] { return finished.size() > ended; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(callEngine.calls, engineCalls) << "the call engine is not reset for a session that is gone";
        EXPECT_EQ(capabilities.asks, 1) << "no capability refresh for a workspace of a session that is gone";
        EXPECT_EQ(monitoring.users.size(), monitored);
        EXPECT_TRUE(identityClient->currentUser().has_value()) << "the identity sign-out never started";
        identityClient.reset();
        keyring.entries.clear();
        service.on(c.method, c.path, fakes::FakeReply::json(c.usualReply));
        push.token.reset();
    }
}
