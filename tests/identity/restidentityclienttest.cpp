/*
 * Runs the REST identity client against a fake identity service, an in-memory keyring and a clock
 * that moves only when a test advances it. A sign-in puts a session in the keyring and tells the
 * listener; from then on ID tokens come from the client's cache or from a refresh at the service,
 * and a refusal arrives as an IdentityError with a code. The tests follow that path through
 * restart, token ageing, shared and failed refreshes, sign-out and deletion. Each step is checked
 * from several sides: the client's current user, the keyring's entries, the states the listener
 * heard and the service's refresh count.
 */
#include "fakes/fakeidentity.h"
#include "fakes/memorysecretstore.h"
#include "foundation/clock.h"
#include "identity/identityerror.h"
#include "identity/restidentityclient.h"
#include "testsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class RestIdentityClientTest : public ::testing::Test {
protected:
    // googletest skips the test body when a fatal assertion fails here, so no test runs against a
    // service that did not start.
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        // The spaces around this password belong to it: the same words without them are expected
        // to be refused as a wrong password, so trimming anywhere on the way would show.
        identity.addPasswordAccount(u"u1"_s, u"lan@example.vn"_s, u"  mật khẩu "_s);
        identity.addPasswordAccount(u"u2"_s, u"minh@example.vn"_s, u"secret-2"_s);
    }

    // All clients of a test report into the same list, so a test that makes a second one clears
    // the list first. The listener holds a pointer to the fixture, which outlives the clients
    // because they are locals of the test body.
    std::unique_ptr<RestIdentityClient> makeClient()
    {
        auto client = std::make_unique<RestIdentityClient>(identity.config(), network, keyring, clock);
        client->addAuthStateListener([this](const std::optional<IdentityUser>& user) { heard.append(user); });
        return client;
    }

    // Gives the error's code, or 0 when the task ends without one, so an unexpected success shows
    // up as a mismatch. Any other exception passes through and fails the test.
    int expectIdentityError(QCoro::Task<>&& task)
    {
        try {
            await(std::move(task));
        } catch (const IdentityError& e) {
            return e.code();
        }
        return 0;
    }

    // Must stay above the identity, which is built from it; members are destroyed in reverse
    // order, so the identity also goes first.
    fakes::FakeService service;
    fakes::FakeIdentity identity{service};
    QNetworkAccessManager network;
    fakes::MemorySecretStore keyring;
    ManualClock clock;
    // One entry for each call of the listener, with no value for "signed out". Tests wait for its
    // size to reach a number, since a report need not have arrived when the call that caused it
    // returns.
    QList<std::optional<IdentityUser>> heard;
};

// Drops the user that signIn returns, which gives the plain task expectIdentityError takes. The
// credential is passed by value so that it lives in the coroutine itself; the client must outlive
// the task.
QCoro::Task<> signInWith(RestIdentityClient& client, IdentityCredential credential)
{
    co_await client.signIn(std::move(credential));
}

} // namespace

TEST_F(RestIdentityClientTest, ListenerHearsTheRestoredStateOnceThenEveryChange)
{
    auto client = makeClient();
    ASSERT_TRUE(spinUntil([&] { return heard.size() == 1; }));
    EXPECT_EQ(heard.at(0), std::nullopt);

    const IdentityUser user =
        await(client->signIn(IdentityCredential::emailPassword(u"lan@example.vn"_s, u"  mật khẩu "_s)));
    EXPECT_EQ(user, (IdentityUser{u"u1"_s, u"lan@example.vn"_s, {u"password"_s}}));
    EXPECT_EQ(client->currentUser(), user);
    ASSERT_TRUE(spinUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard.at(1), user);

    // The session survives a restart through the keyring, and only there.
    const QJsonObject stored = QJsonDocument::fromJson(keyring.entries.value(RestIdentityClient::secretKey())).object();
    EXPECT_EQ(stored.value("uid"_L1).toString(), u"u1"_s);
    EXPECT_TRUE(stored.value("refreshToken"_L1).toString().startsWith(u"rt-u1"_s));
    // The first client is gone before the second is made, so what the second knows of the user can
    // only have come from the keyring.
    client.reset();
    heard.clear();
    auto restarted = makeClient();
    ASSERT_TRUE(spinUntil([&] { return heard.size() == 1; }));
    EXPECT_EQ(heard.at(0), user);
    // Its ID token comes from a refresh, not from any file.
    const QString token = await(restarted->idToken(false));
    EXPECT_EQ(token, identity.lastIdToken(u"u1"_s));
    // The sign-in brought its own ID token without a refresh, so this single one belongs to the
    // restarted client.
    EXPECT_EQ(identity.refreshCount(), 1);

    await(restarted->signOut());
    EXPECT_EQ(restarted->currentUser(), std::nullopt);
    EXPECT_FALSE(keyring.entries.contains(RestIdentityClient::secretKey()));
    ASSERT_TRUE(spinUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard.at(1), std::nullopt);
}

TEST_F(RestIdentityClientTest, RefusedSignInsCarryTheirCodes)
{
    auto client = makeClient();
    const struct {
        const char* name;
        IdentityCredential credential;
        int code;
    } cases[] = {
        {"wrong password", IdentityCredential::emailPassword(u"lan@example.vn"_s, u"mật khẩu"_s),
         IdentityError::WrongPassword},
        {"unknown e-mail", IdentityCredential::emailPassword(u"ai@example.vn"_s, u"x"_s), IdentityError::UserNotFound},
        {"empty e-mail", IdentityCredential::emailPassword(QString(), u"x"_s), IdentityError::InvalidEmail},
        {"unknown Google token", IdentityCredential::google(u"forged"_s, u"at"_s), IdentityError::InvalidCredential},
    };
    // One client serves all the cases: each refusal must leave it signed out, or the next case
    // would start from a different state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(expectIdentityError(signInWith(*client, c.credential)), c.code);
        EXPECT_EQ(client->currentUser(), std::nullopt);
    }
    // The password is the right one this time, so only the disabled provider can be the reason for
    // the refusal.
    identity.setProviderEnabled(u"password"_s, false);
    EXPECT_EQ(expectIdentityError(signInWith(
                  *client, IdentityCredential::emailPassword(u"lan@example.vn"_s, u"  mật khẩu "_s))),
              IdentityError::OperationNotAllowed);
    EXPECT_TRUE(keyring.entries.isEmpty());
}

TEST_F(RestIdentityClientTest, IdTokenIsCachedUntilCloseToItsEnd)
{
    auto client = makeClient();
    await(client->signIn(IdentityCredential::emailPassword(u"minh@example.vn"_s, u"secret-2"_s)));
    const QString first = await(client->idToken(false));
    EXPECT_EQ(first, identity.lastIdToken(u"u2"_s));
    EXPECT_EQ(await(client->idToken(false)), first);
    EXPECT_EQ(identity.refreshCount(), 0);

    // The cached token is still good here; the argument true asks for a new one regardless.
    const QString forced = await(client->idToken(true));
    EXPECT_NE(forced, first);
    EXPECT_EQ(identity.refreshCount(), 1);

    clock.advance(54min); // more than five minutes left: still good
    EXPECT_EQ(await(client->idToken(false)), forced);
    // Now 54 + 2 = 56 minutes since the forced token was issued: it was kept at 54 and must be
    // replaced at 56, so the limit lies between the two.
    clock.advance(2min);
    EXPECT_NE(await(client->idToken(false)), forced);
    EXPECT_EQ(identity.refreshCount(), 2);
}

// Ten loops that all find the ID token too old at the same moment.
struct ConcurrentCallers {
    static constexpr int count = 10;
    // How one caller's wait ended: with a token, an error code or a cancellation. The endings must
    // come to exactly 1; a caller that got some other exception stays at 0, and the wait for all
    // of them then fails.
    struct Outcome {
        std::optional<QString> token;
        int error = 0;
        bool cancelled = false;
        int endings = 0;
    };
    std::array<std::unique_ptr<CancelScope>, count> scopes;
    std::array<Outcome, count> outcomes;

    // The loop does not wait between launches, so the calls overlap instead of each finding the
    // token its predecessor fetched. Each coroutine writes through a pointer into outcomes, so
    // this object must stay in place while they run.
    void launch(RestIdentityClient& client)
    {
        for (int i = 0; i < count; ++i) {
            scopes[i] = std::make_unique<CancelScope>();
            scopes[i]->launch([&client, outcome = &outcomes[i]]() -> QCoro::Task<> {
                try {
                    outcome->token = co_await client.idToken(false);
                } catch (const IdentityError& e) {
                    // Not thrown on, so this path goes on to the count at the end of the
                    // coroutine.
                    outcome->error = e.code();
                } catch (const CancelledError&) {
                    outcome->cancelled = true;
                    // Counted here because the rethrow skips the count below. The cancellation has
                    // to travel on to the scope that asked for it.
                    ++outcome->endings;
                    throw;
                }
                ++outcome->endings;
            });
        }
    }
    bool allEnded() const
    {
        // More than zero rather than exactly one: a caller that ends twice still lets the wait
        // finish, and the check on its endings then reports it.
        return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.endings > 0; });
    }
};

// The keyring of the test, counting the writes that reach it.
class CountingSecretStore final : public SecretStore {
public:
    // Keeps only a reference, so the wrapped store must outlive this one.
    explicit CountingSecretStore(SecretStore& store) : m_store(store) {}
    int writes = 0;
    QCoro::Task<std::optional<QByteArray>> read(QString key) override { return m_store.read(std::move(key)); }
    QCoro::Task<> write(QString key, QByteArray secret) override
    {
        // Counts at the call, before the task is awaited, so a write that fails later is counted
        // as well.
        ++writes;
        return m_store.write(std::move(key), std::move(secret));
    }
    QCoro::Task<> remove(QString key) override { return m_store.remove(std::move(key)); }

private:
    SecretStore& m_store;
};

TEST_F(RestIdentityClientTest, ConcurrentCallersShareOneRefresh)
{
    // With rotation each refresh brings a new refresh token to keep, so a second refresh would
    // also show as an extra keyring write.
    identity.setRotatesRefreshTokens(true);
    CountingSecretStore counted(keyring);
    RestIdentityClient client(identity.config(), network, counted, clock);
    await(client.signIn(IdentityCredential::emailPassword(u"minh@example.vn"_s, u"secret-2"_s)));
    // The sign-in may write too, so the check below looks at the difference only.
    const int writesBefore = counted.writes;
    clock.advance(2h);

    ConcurrentCallers callers;
    callers.launch(client);
    // Two callers go away before the answer, among them the one that started the refresh: the others still
    // get their token from it.
    callers.scopes[0].reset();
    // Scope 0 was destroyed and this one is only cancelled: both ways must end the caller with a
    // CancelledError, and exactly once.
    callers.scopes[4]->cancel();
    ASSERT_TRUE(spinUntil([&] { return callers.allEnded(); }));

    EXPECT_EQ(identity.refreshCount(), 1);
    EXPECT_EQ(counted.writes, writesBefore + 1); // the rotated refresh token, kept once
    const QString token = identity.lastIdToken(u"u2"_s);
    for (int i = 0; i < ConcurrentCallers::count; ++i) {
        SCOPED_TRACE(i);
        const auto& outcome = callers.outcomes[i];
        EXPECT_EQ(outcome.endings, 1);
        if (i == 0 || i == 4) {
            EXPECT_TRUE(outcome.cancelled);
            EXPECT_EQ(outcome.token, std::nullopt);
        } else {
            EXPECT_EQ(outcome.token, token);
        }
    }
    // The shared refresh also renewed the cached token.
    EXPECT_EQ(await(client.idToken(false)), token);
    // Still 1, so the token just read came from the cache.
    EXPECT_EQ(identity.refreshCount(), 1);
}

TEST_F(RestIdentityClientTest, AFailedSharedRefreshFailsEveryCallerOnce)
{
    const struct {
        const char* name;
        std::optional<QString> serverMessage;
        int code;
        bool signedOut;
    } cases[] = {
        // (A refused refresh, not a dropped connection: the network stack may send a dropped request twice.)
        {"refused for now", u"TOO_MANY_ATTEMPTS_TRY_LATER"_s, IdentityError::TooManyRequests, false},
        {"session ended", u"TOKEN_EXPIRED"_s, IdentityError::UserTokenExpired, true},
    };
    // The first case leaves its user in the keyring, so the second client starts from a restored
    // user. It still hears two states before the failure: the restored one, then the sign-in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto client = makeClient();
        await(client->signIn(IdentityCredential::emailPassword(u"minh@example.vn"_s, u"secret-2"_s)));
        ASSERT_TRUE(spinUntil([&] { return heard.size() == 2; }));
        // The service's count runs on across the cases, so each case compares with its own start.
        const int refreshesBefore = identity.refreshCount();
        identity.failRefreshes(c.serverMessage);
        clock.advance(2h);

        ConcurrentCallers callers;
        callers.launch(*client);
        ASSERT_TRUE(spinUntil([&] { return callers.allEnded(); }));
        EXPECT_EQ(identity.refreshCount(), refreshesBefore + 1);
        for (const auto& outcome : callers.outcomes) {
            EXPECT_EQ(outcome.endings, 1);
            EXPECT_EQ(outcome.error, c.code);
        }
        // A refusal for now keeps both the user and the stored session; an ended session must
        // clear both.
        EXPECT_EQ(client->currentUser().has_value(), !c.signedOut);
        EXPECT_EQ(keyring.entries.contains(RestIdentityClient::secretKey()), !c.signedOut);
        if (c.signedOut) {
            ASSERT_TRUE(spinUntil([&] { return heard.size() == 3; }));
            EXPECT_EQ(heard.last(), std::nullopt);
        }
        identity.failRefreshes(std::nullopt);
        // The client goes before the list is cleared, so nothing it reports can be counted in the
        // next round.
        client.reset();
        heard.clear();
    }
}

TEST_F(RestIdentityClientTest, AnAccountEndedElsewhereSignsOutHere)
{
    const struct {
        const char* name;
        // The last case ignores the uid because it makes refreshes fail at the service as a whole,
        // which is why each round ends by switching that off again.
        std::function<void(fakes::FakeIdentity&, const QString& uid)> elsewhere;
        int code;
    } cases[] = {
        {"tokens revoked", [](fakes::FakeIdentity& f, const QString& uid) { f.revokeTokens(uid); },
         IdentityError::UserTokenExpired},
        {"account disabled", [](fakes::FakeIdentity& f, const QString& uid) { f.disable(uid); },
         IdentityError::UserDisabled},
        {"account deleted", [](fakes::FakeIdentity& f, const QString& uid) { f.remove(uid); },
         IdentityError::UserNotFound},
        {"refresh token refused",
         [](fakes::FakeIdentity& f, const QString&) { f.failRefreshes(u"INVALID_REFRESH_TOKEN"_s); },
         IdentityError::InvalidUserToken},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh account for each round, "ended-1" and then "ended-2", since an account that was
        // disabled or deleted cannot sign in for the next case.
        const QString uid = u"ended-"_s + QString::number(++index);
        const QString email = uid + u"@example.vn"_s;
        identity.addPasswordAccount(uid, email, u"pw"_s);
        auto client = makeClient();
        await(client->signIn(IdentityCredential::emailPassword(email, u"pw"_s)));
        ASSERT_TRUE(spinUntil([&] { return heard.size() == 2; }));
        c.elsewhere(identity, uid);
        // The refresh is forced because the cached token is still fresh and would hide what
        // happened to the account. The client is a parameter, not a capture, so the reference
        // lives in the coroutine and does not depend on the lambda object.
        EXPECT_EQ(expectIdentityError([](RestIdentityClient& client) -> QCoro::Task<> {
                      co_await client.idToken(true);
                  }(*client)),
                  c.code);
        EXPECT_EQ(client->currentUser(), std::nullopt);
        EXPECT_FALSE(keyring.entries.contains(RestIdentityClient::secretKey()));
        ASSERT_TRUE(spinUntil([&] { return heard.size() == 3; }));
        EXPECT_EQ(heard.last(), std::nullopt);
        heard.clear();
        identity.failRefreshes(std::nullopt);
    }
}

TEST_F(RestIdentityClientTest, ANetworkFailureKeepsTheUser)
{
    auto client = makeClient();
    await(client->signIn(IdentityCredential::emailPassword(u"minh@example.vn"_s, u"secret-2"_s)));
    identity.failRefreshes(QString());
    EXPECT_EQ(expectIdentityError([](RestIdentityClient& client) -> QCoro::Task<> {
                  co_await client.idToken(true);
              }(*client)),
              IdentityError::NetworkError);
    // Failing to reach the service says nothing about the account, so unlike an ended session it
    // must cost neither the user nor the stored entry.
    EXPECT_TRUE(client->currentUser());
    EXPECT_TRUE(keyring.entries.contains(RestIdentityClient::secretKey()));
}

TEST_F(RestIdentityClientTest, ALateRefreshNeverRevivesASignedOutUser)
{
    auto client = makeClient();
    await(client->signIn(IdentityCredential::emailPassword(u"minh@example.vn"_s, u"secret-2"_s)));
    bool refused = false;
    // Declared after the client and the flag, which its coroutine uses by reference, so it is
    // destroyed before them.
    CancelScope scope;
    scope.launch([&]() -> QCoro::Task<> {
        try {
            co_await client->idToken(true);
        } catch (const IdentityError&) {
            refused = true;
        }
    });
    await(client->signOut()); // while the refresh is on its way
    // The checks below count only once the refresh has ended; made earlier, they would miss a late
    // answer that puts the session back.
    ASSERT_TRUE(spinUntil([&] { return refused; }));
    EXPECT_EQ(client->currentUser(), std::nullopt);
    EXPECT_FALSE(keyring.entries.contains(RestIdentityClient::secretKey()));
}

TEST_F(RestIdentityClientTest, SignOutWithABrokenKeyringStillSignsOutHere)
{
    auto client = makeClient();
    await(client->signIn(IdentityCredential::emailPassword(u"minh@example.vn"_s, u"secret-2"_s)));
    ASSERT_TRUE(spinUntil([&] { return heard.size() == 2; }));
    keyring.failRemovals = true;
    // The failed removal is reported to the caller, yet the user is gone and the listener told all
    // the same.
    EXPECT_EQ(expectIdentityError(client->signOut()), IdentityError::KeychainError);
    EXPECT_EQ(client->currentUser(), std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return heard.size() == 3; }));
    EXPECT_EQ(heard.last(), std::nullopt);
}

TEST_F(RestIdentityClientTest, NoKeyringMeansNobodyIsRemembered)
{
    // Set before the client is made, because it reads the keyring to restore its state. A failed
    // read must look like an empty keyring.
    keyring.failReads = true;
    keyring.failWrites = true;
    auto client = makeClient();
    ASSERT_TRUE(spinUntil([&] { return heard.size() == 1; }));
    EXPECT_EQ(heard.at(0), std::nullopt);
    await(client->signIn(IdentityCredential::emailPassword(u"minh@example.vn"_s, u"secret-2"_s)));
    EXPECT_TRUE(client->currentUser()); // signed in for this run all the same
}

TEST_F(RestIdentityClientTest, ReauthenticationAndDeletion)
{
    auto client = makeClient();
    await(client->signIn(IdentityCredential::emailPassword(u"lan@example.vn"_s, u"  mật khẩu "_s)));
    await(client->reauthenticate(IdentityCredential::emailPassword(u"lan@example.vn"_s, u"  mật khẩu "_s)));
    EXPECT_EQ(expectIdentityError(
                  client->reauthenticate(IdentityCredential::emailPassword(u"lan@example.vn"_s, u"sai"_s))),
              IdentityError::WrongPassword);
    // This credential is valid, only for another account, so the refusal must come from comparing
    // the users. The check after it shows that the client did not switch to that account.
    EXPECT_EQ(expectIdentityError(
                  client->reauthenticate(IdentityCredential::emailPassword(u"minh@example.vn"_s, u"secret-2"_s))),
              IdentityError::UserMismatch);
    EXPECT_EQ(client->currentUser()->uid, u"u1"_s);

    await(client->deleteUser());
    EXPECT_FALSE(identity.exists(u"u1"_s));
    EXPECT_EQ(client->currentUser(), std::nullopt);
    EXPECT_FALSE(keyring.entries.contains(RestIdentityClient::secretKey()));
}

TEST_F(RestIdentityClientTest, SecretsNeverReachTheLog)
{
    // Static because the message handler is a plain function pointer, so its lambda can capture
    // nothing. Cleared for the case that the test is repeated in one process.
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        lines.append(m);
    });
    // Turns on the quiet levels too, so that debug messages are searched as well.
    QLoggingCategory::setFilterRules(u"marovelle.*=true"_s);
    {
        auto client = makeClient();
        await(client->signIn(IdentityCredential::emailPassword(u"lan@example.vn"_s, u"  mật khẩu "_s)));
        await(client->idToken(true));
        expectIdentityError(client->reauthenticate(IdentityCredential::emailPassword(u"lan@example.vn"_s, u"x"_s)));
        identity.revokeTokens(u"u1"_s);
        // With the tokens revoked this refresh is refused, which puts another failure path into
        // the log. The block then ends the client while the handler is still in place, so its last
        // messages are caught.
        expectIdentityError([](RestIdentityClient& c) -> QCoro::Task<> { co_await c.idToken(true); }(*client));
    }
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    // Without this check the loop below would pass on an empty list and prove nothing.
    EXPECT_FALSE(lines.isEmpty()); // the refusals were logged...
    for (const QString& line : std::as_const(lines)) { // ...without a secret in them
        // The password is searched for without its outer spaces, so a trimmed copy is found too.
        EXPECT_FALSE(line.contains(u"idt-"_s) || line.contains(u"rt-"_s) || line.contains(u"mật khẩu"_s)
                     || line.contains(fakes::FakeIdentity::apiKey()))
            << line.toStdString();
    }
}
