/*
 * Runs Session::deleteAccount from the typed e-mail to the sign-in screen, with scripted replies
 * from the app's service and the identity service. The tests fix the order of the steps: the
 * e-mail is checked first, then the user re-authenticates, then the service deletes the data, and
 * the identity user goes after that. A failure up to the service's answer leaves the account as it
 * was, while a later one is retried or reported and the deletion still completes. Recorded
 * requests, the busy flag, the cached inbox and the session's notice show how far each attempt
 * got.
 */
#include "account/accountdeletionsummary.h"
#include "fakes/reportcapture.h"
#include "identity/applesigninnonce.h"
#include "identity/identityerror.h"
#include "session/sessionerror.h"
#include "sessionflowfixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using fakes::CoreReplies;
using fakes::FakeReply;

// Adds to the sign-in fixture a device token, a cached inbox and a record of the busy flag, the
// traces by which the tests tell one outcome from another.
class AccountDeletionTest : public SessionFlowTest {
protected:
    void SetUp() override
    {
        SessionFlowTest::SetUp();
        // With a token present, a sign-out made by the session sends a DELETE for the device. The
        // tests use that request to tell it from a sign-out started by the identity client.
        pushSpy.token = u"dev-token"_s;
    }

    // Signed in, with a cached inbox that deletion must remove, and the busy flag followed.
    void signInForDeletion()
    {
        // signIn() clears the recorded requests at its end, so later counts cover the deletion
        // alone. The busy flag is connected after it for the same reason.
        signIn();
        cache->saveData("[]", u"inbox-ws-own"_s);
        QObject::connect(session.get(), &Session::busyChanged, [this] { busy.append(session->isBusy()); });
    }

    // Returns the message of the error that ended the deletion, or an empty optional if it
    // succeeded. Exceptions not derived from Error pass through and fail the test.
    std::optional<QString> failureOf(QString email, ReauthMaterial reauth)
    {
        try {
            await(session->deleteAccount(std::move(email), std::move(reauth)));
        } catch (const Error& e) {
            return e.message();
        }
        return std::nullopt;
    }

    int serviceDeletions() const { return requestCount("DELETE", u"/api/account"_s); }
    bool cachedInboxKept() const { return cache->loadData(u"inbox-ws-own"_s).has_value(); }

    // The flag's value at each change; one complete attempt gives {true, false}, whether it
    // succeeds or fails.
    QList<bool> busy;
};

} // namespace

TEST_F(AccountDeletionTest, NothingHappensWithoutAUserOrWithAnotherEmail)
{
    makeFullSession();
    session->start();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    EXPECT_EQ(failureOf(email(), ReauthMaterial::withPassword(password())), u"Bạn chưa đăng nhập"_s);

    // Builds a new session in place of the signed-out one, so the checks below start from a
    // signed-in user.
    signInForDeletion();
    const struct {
        const char* name;
        QString typed;
    } cases[] = {{"another address", u"lan@tiembanh.com"_s}, {"nothing typed", u""_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf(c.typed, ReauthMaterial::withPassword(password())),
                  u"Email xác nhận không khớp với tài khoản"_s);
    }
    // A profile without an e-mail can never be confirmed.
    service.on("POST", u"/api/auth/login"_s,
               FakeReply::json(R"({"user":{"id":"u-lan","email":""},"workspaces":[{"id":"ws-own","name":"A"}]})"));
    // Loads the profile with the empty address into the session. The empty text typed next would
    // equal it, yet it must still be refused.
    await(session->syncWithBackend());
    EXPECT_EQ(failureOf(u""_s, ReauthMaterial::withPassword(password())), u"Email xác nhận không khớp với tài khoản"_s);

    // The refusals come before the busy flag is raised and before a deletion request is sent.
    EXPECT_TRUE(busy.isEmpty());
    EXPECT_EQ(serviceDeletions(), 0);
    EXPECT_TRUE(identity.exists(CoreReplies::userId()));

    session.reset();
    makeSession(false);
    EXPECT_EQ(failureOf(email(), ReauthMaterial::withPassword(password())), u"Bạn chưa đăng nhập"_s);
}

TEST_F(AccountDeletionTest, APasswordAccountIsDeletedAndTheIdentityClientSignsOut)
{
    signInForDeletion();
    fakes::ReportCapture reports;
    // Surrounding spaces and capitals do not matter for the match, but the service receives the
    // text unchanged.
    const AccountDeletionSummary summary =
        await(session->deleteAccount(u"  LAN@tiembanh.vn "_s, ReauthMaterial::withPassword(password())));
    EXPECT_EQ(summary, CoreReplies::accountDeletion());

    const auto deletions = service.requestsTo("DELETE", u"/api/account"_s);
    ASSERT_EQ(deletions.size(), 1);
    EXPECT_EQ(deletions.first().body, R"({"confirm_email":"  LAN@tiembanh.vn "})"); // as typed
    EXPECT_FALSE(identity.exists(CoreReplies::userId()));
    // Deletion clears the cached inbox before it returns, without waiting for the sign-out checked
    // further down.
    EXPECT_FALSE(cachedInboxKept());
    EXPECT_EQ(busy, (QList<bool>{true, false}));

    // The identity client's listener takes the app to the sign-in screen; no sign-out of our own, so the
    // push token is not withdrawn and no notice appears.
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    EXPECT_EQ(session->notice(), std::nullopt);
    EXPECT_EQ(requestCount("DELETE", u"/api/devices/*"_s), 0);
    EXPECT_TRUE(reports.entries().isEmpty());
}

TEST_F(AccountDeletionTest, ReauthenticationFailures)
{
    signInForDeletion();
    // The wrong password comes first, while the fake identity service still answers the sign-in
    // route itself. Each later case installs its own reply for that route. Credential errors get a
    // message about the password, while network and rate-limit errors keep their own text.
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString password;
        QString message;
    } cases[] = {
        {"wrong password", [] {}, u"sai mật khẩu"_s, u"Xác thực không thành công, vui lòng kiểm tra lại mật khẩu"_s},
        {"invalid credential",
         [this] {
             service.on("POST", u"/v1/accounts:signInWithPassword"_s,
                        FakeReply::json(400, R"({"error":{"code":400,"message":"INVALID_LOGIN_CREDENTIALS"}})"));
         },
         password(), u"Xác thực không thành công, vui lòng kiểm tra lại mật khẩu"_s},
        {"no connection to the identity service (passed on unchanged)",
         [this] { service.on("POST", u"/v1/accounts:signInWithPassword"_s, FakeReply::drop()); }, password(),
         IdentityError(IdentityError::NetworkError).message()},
        {"too many attempts (passed on unchanged)",
         [this] {
             service.on("POST", u"/v1/accounts:signInWithPassword"_s,
                        FakeReply::json(400, R"({"error":{"code":400,"message":"TOO_MANY_ATTEMPTS_TRY_LATER"}})"));
         },
         password(), IdentityError(IdentityError::TooManyRequests).message()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One session serves all the cases, so the changes of the previous attempt are dropped
        // first.
        busy.clear();
        c.arrange();
        EXPECT_EQ(failureOf(email(), ReauthMaterial::withPassword(c.password)), c.message);
        EXPECT_EQ(busy, (QList<bool>{true, false}));
    }
    // Counted after the whole loop: none of the four attempts got as far as the service.
    EXPECT_EQ(serviceDeletions(), 0);
    EXPECT_TRUE(identity.exists(CoreReplies::userId()));
    EXPECT_EQ(session->phase(), Session::Phase::SignedIn);
}

TEST_F(AccountDeletionTest, AServiceFailureLeavesEverythingInPlace)
{
    signInForDeletion();
    service.on("DELETE", u"/api/account"_s, FakeReply::json(409, R"({"message":"Còn đơn hàng chưa thanh toán"})"));
    // Catches APIError itself instead of using failureOf, because the status code is compared
    // along with the message.
    std::optional<APIError> error;
    try {
        await(session->deleteAccount(email(), ReauthMaterial::withPassword(password())));
    } catch (const APIError& e) {
        error = e;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, APIError(409, u"Còn đơn hàng chưa thanh toán"_s));
    // The cache and the identity user are touched only after the service has agreed, so a 409
    // leaves the user signed in with the inbox still cached.
    EXPECT_TRUE(cachedInboxKept());
    EXPECT_TRUE(identity.exists(CoreReplies::userId()));
    EXPECT_EQ(session->phase(), Session::Phase::SignedIn);
    EXPECT_EQ(busy, (QList<bool>{true, false}));
}

TEST_F(AccountDeletionTest, TheIdentityUserIsDeletedOnASecondTryAfterOneSecond)
{
    signInForDeletion();
    // The replies are used in turn: the first try fails and the second succeeds.
    service.onSequence("POST", u"/v1/accounts:delete"_s,
                       {FakeReply::json(400, R"({"error":{"code":400,"message":"INTERNAL_ERROR"}})"),
                        FakeReply::json(R"({"kind":"identitytoolkit#DeleteAccountResponse"})")});
    bool done = false;
    // Launched rather than awaited, because the deletion sleeps on the test clock and the test has
    // to advance that clock itself.
    session->launch([&]() -> QCoro::Task<> {
        co_await session->deleteAccount(email(), ReauthMaterial::withPassword(password()));
        done = true;
    });
    // Wait for the sleeper before advancing, otherwise the clock could move before the retry delay
    // has begun.
    ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 1; }));
    EXPECT_EQ(clock.pendingDurations(), QList{std::chrono::milliseconds(1s)});
    clock.advance(1s);
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(requestCount("POST", u"/v1/accounts:delete"_s), 2);
    // A retry that succeeds is not mentioned to the user.
    EXPECT_EQ(session->notice(), std::nullopt);
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    EXPECT_EQ(requestCount("DELETE", u"/api/devices/*"_s), 0); // no sign-out of our own
}

TEST_F(AccountDeletionTest, AfterThreeFailedTriesTheUserIsToldAndSignedOut)
{
    signInForDeletion();
    service.on("POST", u"/v1/accounts:delete"_s,
               FakeReply::json(400, R"({"error":{"code":400,"message":"CREDENTIAL_TOO_OLD_LOGIN_AGAIN"}})"));
    fakes::ReportCapture reports;
    std::optional<AccountDeletionSummary> summary;
    session->launch([&]() -> QCoro::Task<> {
        summary = co_await session->deleteAccount(email(), ReauthMaterial::withPassword(password()));
    });
    // Each failed try is followed by a longer wait: try, 1 s, try, 2 s, try, 3 s. Three waits for
    // three requests mean that the last wait follows the last failure, and the result appears only
    // after it.
    for (const auto wait : {1s, 2s, 3s}) {
        ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 1; }));
        EXPECT_EQ(clock.pendingDurations(), QList{std::chrono::milliseconds(wait)});
        EXPECT_FALSE(summary);
        clock.advance(wait);
    }
    ASSERT_TRUE(spinUntil([&] { return summary.has_value(); }));
    // The service's summary is still returned, since the user's data is gone even though the
    // identity user could not be removed.
    EXPECT_EQ(*summary, CoreReplies::accountDeletion());
    EXPECT_EQ(requestCount("POST", u"/v1/accounts:delete"_s), 3);
    // The notice carries the text of the identity error, here the one for a sign-in that is too
    // old.
    EXPECT_EQ(session->notice(), u"Dữ liệu của bạn đã được xóa. Chưa gỡ được tài khoản đăng nhập khỏi Firebase ("_s
                                     + IdentityError(IdentityError::RequiresRecentLogin).message()
                                     + u"); vui lòng liên hệ hỗ trợ nếu cần xóa hẳn."_s);
    // The three failures produce a single report, made for the outcome and not per try.
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"AccountDeletion.firebaseDelete"_s);
    EXPECT_FALSE(cachedInboxKept());

    // Signed out by the session itself: the device's push token is withdrawn on the way.
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    // The path contains the token set in SetUp, so this also shows that the right device was
    // withdrawn.
    EXPECT_EQ(requestCount("DELETE", u"/api/devices/dev-token"_s), 1);
    EXPECT_FALSE(session->notice()->isEmpty()); // outlives the sign-out
}

TEST_F(AccountDeletionTest, AppleReauthenticationRevokesTheAuthorizationCode)
{
    identity.linkProvider(CoreReplies::userId(), email(), u"apple.com"_s);
    signInForDeletion();
    // The nonce is used in two forms: its SHA-256 hash goes into the request to Apple, and the raw
    // value goes to deleteAccount with the credential, so the token can be checked against it.
    const QString nonce = AppleSignInNonce::random(32);
    const AppleIDCredential credential = await(session->reauthorizeWithApple(AppleSignInNonce::sha256(nonce)));
    // A re-authentication asks Apple for no name and no e-mail.
    EXPECT_FALSE(QUrlQuery(browser.opened.last()).hasQueryItem(u"scope"_s));
    // Stops here if there is no code, since it is dereferenced below.
    ASSERT_TRUE(credential.authorizationCode);

    fakes::ReportCapture reports;
    await(session->deleteAccount(email(), ReauthMaterial::withApple(credential, nonce)));
    // The code arrives as bytes and is compared as UTF-8 text; exactly one revocation is expected.
    EXPECT_EQ(identity.revokedAppleCodes(), QStringList{QString::fromUtf8(*credential.authorizationCode)});
    EXPECT_FALSE(identity.exists(CoreReplies::userId()));
    EXPECT_TRUE(reports.entries().isEmpty());
}

TEST_F(AccountDeletionTest, AFailedAppleRevocationIsReportedAndTheDeletionGoesOn)
{
    identity.linkProvider(CoreReplies::userId(), email(), u"apple.com"_s);
    signInForDeletion();
    // Only the revocation is made to fail; the sign-in and the deletion keep their normal replies.
    service.on("POST", u"/v2/accounts:revokeToken"_s,
               FakeReply::json(400, R"({"error":{"code":400,"message":"INVALID_IDP_RESPONSE"}})"));
    const QString nonce = AppleSignInNonce::random(32);
    const AppleIDCredential credential = await(session->reauthorizeWithApple(AppleSignInNonce::sha256(nonce)));
    fakes::ReportCapture reports;
    await(session->deleteAccount(email(), ReauthMaterial::withApple(credential, nonce)));
    // The failure goes to the error reports and is not thrown, so awaiting deleteAccount above
    // completes normally.
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"AccountDeletion.revokeAppleToken"_s);
    EXPECT_FALSE(identity.exists(CoreReplies::userId()));
}

TEST_F(AccountDeletionTest, AnAppleCredentialWithoutAUsableTokenIsRefused)
{
    signInForDeletion();
    // The bytes 0xFF and 0xFE never occur in UTF-8, so the second token is present but cannot be
    // turned into text. Both cases must end with the same message.
    const struct {
        const char* name;
        std::optional<QByteArray> token;
    } cases[] = {{"no token", std::nullopt}, {"not UTF-8", QByteArray("\xff\xfe\xfd")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppleIDCredential credential;
        credential.identityToken = c.token;
        // Present in both cases, so the refusal can come only from the identity token.
        credential.authorizationCode = "code";
        EXPECT_EQ(failureOf(email(), ReauthMaterial::withApple(credential, u"n"_s)), u"Apple không trả về token"_s);
    }
    EXPECT_EQ(serviceDeletions(), 0);
}

TEST_F(AccountDeletionTest, GoogleReauthenticationWithdrawsTheGrant)
{
    identity.linkProvider(CoreReplies::userId(), email(), u"google.com"_s);
    signInForDeletion();
    // No credential is passed in: deleteAccount opens the browser itself, and the fixture's onOpen
    // handler answers with a granted redirect.
    await(session->deleteAccount(email(), ReauthMaterial::withGoogle()));
    EXPECT_EQ(identity.revokedGoogleTokens().size(), 1);
    EXPECT_FALSE(identity.exists(CoreReplies::userId()));
}

TEST_F(AccountDeletionTest, ACancelledGoogleSignInEndsTheDeletionUnchanged)
{
    identity.linkProvider(CoreReplies::userId(), email(), u"google.com"_s);
    signInForDeletion();
    // Read when the browser page is answered, so setting it after the sign-in is early enough; the
    // redirect then carries a denial.
    browserDeclines = true;
    // Stays empty if nothing is thrown, which fails the comparison below.
    std::optional<int> code;
    try {
        await(session->deleteAccount(email(), ReauthMaterial::withGoogle()));
    } catch (const GoogleSignInError& e) {
        code = e.code();
    }
    EXPECT_EQ(code, GoogleSignInError::Canceled);
    // A cancelled sign-in must lower the flag again, as the other failures do.
    EXPECT_EQ(busy, (QList<bool>{true, false}));
    EXPECT_EQ(serviceDeletions(), 0);
    // A cancelled sign-in has granted nothing, so there is no token to withdraw.
    EXPECT_TRUE(identity.revokedGoogleTokens().isEmpty());
}
