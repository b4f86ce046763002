/*
 * Checks signing in with e-mail, Google and Apple: which errors reach the user and in what words,
 * when the session counts as busy, and which login method it reports. Most tests await a session
 * call directly and read the exception, while startGoogleSignIn() is the entry point that reports
 * through the signInFailed signal instead. Google is played either by a scripted client or by the
 * real browser flow against a fake browser and identity service. Clients and overrides have to be
 * in place before the session is built, because it receives them as pointers at construction.
 */
#include "identity/applesigninnonce.h"
#include "identity/browserauthorization.h"
#include "identity/browsergooglesignin.h"
#include "identity/identityerror.h"
#include "session/sessionerror.h"
#include "sessiontestfixture.h"

#include <QSignalSpy>
#include <QTimer>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;

namespace {

// A Google sign-in client that answers from a script.
class ScriptedGoogle final : public GoogleSignIn {
public:
    // Has to be set before signIn() is called, as calling an empty function throws. An answer may
    // throw too, and the exception then reaches whoever awaits the sign-in.
    std::function<GoogleSignInResult()> answer;
    QString clientId;
    int signOuts = 0;
    void setClientId(QString id) override { clientId = std::move(id); }
    QCoro::Task<GoogleSignInResult> signIn() override { co_return answer(); }
    void signOut() override { ++signOuts; }
};

// Only the current user matters for the sign-in method.
class UserOnlyIdentity final : public IdentityClient {
public:
    std::optional<IdentityUser> user;
    // The listener is dropped and never called, so a session on this client hears of no change of
    // user and has to ask for it.
    int addAuthStateListener(Listener) override { return 1; }
    void removeAuthStateListener(int) override {}
    std::optional<IdentityUser> currentUser() const override { return user; }
    std::optional<QString> clientId() const override { return std::nullopt; }
    QCoro::Task<IdentityUser> signIn(IdentityCredential) override { co_return IdentityUser{}; }
    QCoro::Task<QString> idToken(bool) override { co_return QString(); }
    QCoro::Task<> reauthenticate(IdentityCredential) override { co_return; }
    QCoro::Task<> deleteUser() override { co_return; }
    QCoro::Task<> signOut() override { co_return; }
};

class SessionSignInTest : public SessionTest {
protected:
    // The text of the error a sign-in attempt ends with, or nothing on success.
    std::optional<QString> failureOf(QCoro::Task<>&& attempt)
    {
        // Takes only errors derived from Error. Any other exception passes through and fails the
        // test.
        try {
            await(std::move(attempt));
        } catch (const Error& e) {
            return e.message();
        }
        return std::nullopt;
    }

    // Used where a test supplies its own Google client. The services hold plain pointers to
    // objects the fixture owns, so those must not be replaced while the session lives.
    void makeSessionWithGoogle(GoogleSignIn* google)
    {
        // Called for what it prepares: the identity client, cache and preferences used below. The
        // session it makes is thrown away by the assignment at the end.
        makeSession();
        // Rebuild with the Google client in place.
        SessionServices services;
        services.network = &network;
        services.apiURL = service.baseUrl();
        services.identity = identityClient.get();
        services.google = google;
        services.cache = cache.get();
        services.preferences = preferences.get();
        services.clock = &clock;
        session = std::make_unique<Session>(services);
    }
};

} // namespace

TEST_F(SessionSignInTest, WithoutIdentityConfigurationEverySignInSaysSo)
{
    // Builds the session without an identity client, so each way of signing in ends with the same
    // text before any work starts.
    makeSession(false);
    QSignalSpy busy(session.get(), &Session::busyChanged);
    const QString expected = u"Chưa cấu hình Firebase: thiếu file GoogleService-Info.plist trong App/ (xem README)."_s;
    EXPECT_EQ(failureOf(session->signInWithEmail(email(), password())), expected);
    EXPECT_EQ(failureOf(session->signInWithGoogle()), expected);
    EXPECT_EQ(failureOf(session->signInWithApple(AppleIDCredential{"token", {}, {}, {}}, u"nonce"_s)), expected);
    // The session never became busy, so a screen would not flicker for an attempt that could not
    // start.
    EXPECT_EQ(busy.count(), 0);
    EXPECT_EQ(session->loginMethod(), Session::LoginMethod::Undetermined);
    // Requests then carry no bearer token.
    await(session->api().json<EmptyResponse>(u"POST"_s, u"/devices"_s));
    EXPECT_FALSE(service.requests().last().hasHeader("Authorization"));
}

TEST_F(SessionSignInTest, EmailIsTrimmedOfSpacesAndTabsOnlyAndThePasswordIsSentAsTyped)
{
    // The account's password begins and ends with spaces, so a trimmed password would be a wrong
    // one.
    identity.addPasswordAccount(u"u-minh"_s, u"minh@tiembanh.vn"_s, u"  hai đầu có cách  "_s);
    makeSession();
    QList<bool> busy;
    // Records the value at each signal, which shows the order of the changes and not just their
    // number.
    QObject::connect(session.get(), &Session::busyChanged, [&] { busy.append(session->isBusy()); });
    const struct {
        const char* name;
        QString email;
        QString password;
        std::optional<int> code;
    } cases[] = {
        {"spaces and tabs around the address", u"  minh@tiembanh.vn\t"_s, u"  hai đầu có cách  "_s, std::nullopt},
        {"a line break is not trimmed", u"minh@tiembanh.vn\n"_s, u"  hai đầu có cách  "_s, IdentityError::UserNotFound},
        {"the password keeps its spaces", u"minh@tiembanh.vn"_s, u"hai đầu có cách"_s, IdentityError::WrongPassword},
        {"only spaces gives an empty address", u"   "_s, u"x"_s, IdentityError::InvalidEmail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        busy.clear();
        std::optional<int> code;
        try {
            await(session->signInWithEmail(c.email, c.password));
        } catch (const IdentityError& e) {
            code = e.code();
        }
        EXPECT_EQ(code, c.code);
        // A failed attempt has to lower the flag just like a successful one.
        EXPECT_EQ(busy, (QList<bool>{true, false}));
        if (!c.code) {
            EXPECT_EQ(identityClient->currentUser()->uid, u"u-minh"_s);
            EXPECT_EQ(session->loginMethod(), Session::LoginMethod::Password);
        }
    }
}

// With reads and writes of the keyring failing, the sign-in itself still works. Only the notice
// tells that it will not be kept.
TEST_F(SessionSignInTest, WithoutAKeyringTheUserHearsOnceThatTheNextStartAsksAgain)
{
    keyring.failReads = true;
    keyring.failWrites = true;
    makeSession();
    QStringList notices;
    QObject::connect(session.get(), &Session::noticeChanged, [&] {
        // The signal also fires when a notice is dismissed, and that change carries no text to
        // record.
        if (session->notice())
            notices.append(*session->notice());
    });
    session->start();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    await(session->signInWithEmail(email(), password()));
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
    EXPECT_EQ(notices, QStringList{Session::sessionNotKeptText()});
    EXPECT_TRUE(Session::sessionNotKeptText().contains(u"đăng nhập lại"_s));

    // Another sign-in of this run keeps quiet: the user knows already.
    session->dismissNotice();
    // Goes straight to the identity client, past the session's own sign-in, so the session can
    // learn of it only from the client.
    await(identityClient->signIn(IdentityCredential::emailPassword(email(), password())));
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(SessionSignInTest, GoogleSignInThroughTheBrowser)
{
    fakes::FakeBrowser browser;
    QNetworkAccessManager browserNetwork;
    // Links Google to the account that already has a password, so both providers are present when
    // the login method is read.
    identity.linkProvider(fakes::CoreReplies::userId(), email(), u"google.com"_s);
    browser.onOpen = [&](const QUrl& page) {
        // The redirect is put off until onOpen has returned, as a real browser would answer later.
        // The page is captured by value because the parameter is gone by then.
        QTimer::singleShot(0, [&, page] {
            fakes::FakeIdentity::follow(browserNetwork, identity.authorize(page, fakes::CoreReplies::userId()));
        });
    };
    BrowserAuthorization authorization(browser, network, clock);
    const IdentityConfig config = identity.config();
    BrowserGoogleSignIn google(authorization, config.googleAuthorizationURL, config.googleTokenURL);
    makeSessionWithGoogle(&google);
    session->start();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));

    await(session->signInWithGoogle());
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
    EXPECT_FALSE(session->isBusy());
    EXPECT_EQ(session->loginMethod(), Session::LoginMethod::Google); // linked to Google and a password
}

// The browser never came back: the member gives up, and the attempt ends without a word, its listener closed
// at once; the next attempt signs in.
TEST_F(SessionSignInTest, AnAttemptWaitingForTheBrowserIsGivenUpWithoutAWord)
{
    fakes::FakeBrowser browser;
    QNetworkAccessManager browserNetwork;
    identity.linkProvider(fakes::CoreReplies::userId(), email(), u"google.com"_s);
    QUrl page;
    // Only remembers the page and never answers, which leaves the attempt waiting.
    browser.onOpen = [&](const QUrl& opened) { page = opened; };
    BrowserAuthorization authorization(browser, network, clock);
    const IdentityConfig config = identity.config();
    BrowserGoogleSignIn google(authorization, config.googleAuthorizationURL, config.googleTokenURL);
    makeSessionWithGoogle(&google);
    session->start();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    QSignalSpy failed(session.get(), &Session::signInFailed);

    session->startGoogleSignIn();
    // The attempt runs in the background, so the test waits for the browser to be opened before it
    // cancels.
    ASSERT_TRUE(spinUntil([&] { return !page.isEmpty(); }));
    EXPECT_TRUE(session->isSigningIn());
    EXPECT_TRUE(session->isBusy());
    // The flags have to fall within this call, before the event loop runs again, so that the
    // screen is free at once.
    session->cancelSignIn();
    EXPECT_FALSE(session->isSigningIn());
    EXPECT_FALSE(session->isBusy());
    // Coming back late, the browser finds nobody listening.
    EXPECT_EQ(fakes::FakeIdentity::follow(browserNetwork, identity.authorize(page, fakes::CoreReplies::userId())), 0);
    QCoreApplication::processEvents(); // the cancelled attempt's own end
    EXPECT_EQ(failed.count(), 0);
    EXPECT_FALSE(session->isBusy());
    EXPECT_EQ(session->phase(), Session::Phase::SignedOut);

    // From here on the browser answers, so the second attempt shows that the cancelled one left
    // nothing in the way.
    browser.onOpen = [&](const QUrl& opened) {
        QTimer::singleShot(0, [&, opened] {
            fakes::FakeIdentity::follow(browserNetwork, identity.authorize(opened, fakes::CoreReplies::userId()));
        });
    };
    session->startGoogleSignIn();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
    EXPECT_EQ(failed.count(), 0);
}

// One scripted client serves all failures. A missing token and a browser that cannot be opened get
// texts of their own, while a cancellation keeps its type and code.
TEST_F(SessionSignInTest, GoogleFailures)
{
    ScriptedGoogle google;
    makeSessionWithGoogle(&google);
    QList<bool> busy;
    QObject::connect(session.get(), &Session::busyChanged, [&] { busy.append(session->isBusy()); });

    // An access token without an ID token is not enough to sign in.
    google.answer = [] { return GoogleSignInResult{std::nullopt, u"at"_s}; };
    EXPECT_EQ(failureOf(session->signInWithGoogle()), u"Google không trả về token"_s);
    // The session hands over the configured client id before it asks the client to sign in.
    EXPECT_EQ(google.clientId, fakes::FakeIdentity::googleClientId());

    google.answer = []() -> GoogleSignInResult {
        throw AuthorizationError(AuthorizationError::Kind::BrowserUnavailable, {});
    };
    EXPECT_EQ(failureOf(session->signInWithGoogle()), u"Không mở được cửa sổ đăng nhập"_s);

    google.answer = []() -> GoogleSignInResult { throw GoogleSignInError(GoogleSignInError::Canceled, u"x"_s); };
    std::optional<int> code;
    try {
        await(session->signInWithGoogle());
    } catch (const GoogleSignInError& e) {
        code = e.code();
    }
    EXPECT_EQ(code, GoogleSignInError::Canceled); // unchanged, so the screen can stay quiet
    // Three attempts, each raising and lowering the flag once, whatever way they failed.
    EXPECT_EQ(busy, (QList<bool>{true, false, true, false, true, false}));

    // The screen's entry point shows failures but not the user's own cancellation.
    QSignalSpy failed(session.get(), &Session::signInFailed);
    session->startGoogleSignIn();
    // The script still answers with the cancellation. Letting the attempt run to its end makes the
    // count of 0 meaningful.
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.count(), 0);
    google.answer = [] { return GoogleSignInResult{std::nullopt, u"at"_s}; };
    session->startGoogleSignIn();
    ASSERT_TRUE(spinUntil([&] { return failed.count() == 1; }));
    EXPECT_EQ(failed.first().first().toString(), u"Google không trả về token"_s);

    // A configuration without a Google client id.
    IdentityConfig withoutClient = identity.config();
    withoutClient.clientId.reset();
    // The session goes first because it points to the identity client replaced on the next line.
    // The client made here is the one the rebuilt session uses.
    session.reset();
    identityClient = std::make_unique<RestIdentityClient>(withoutClient, network, keyring, clock);
    makeSessionWithGoogle(&google);
    EXPECT_EQ(failureOf(session->signInWithGoogle()), u"Thiếu CLIENT_ID trong GoogleService-Info.plist"_s);
}

TEST_F(SessionSignInTest, AppleSignInChecksTheTokenAndExplainsADisabledProvider)
{
    makeSession();
    QSignalSpy busy(session.get(), &Session::busyChanged);
    EXPECT_EQ(failureOf(session->signInWithApple(AppleIDCredential{}, u"n"_s)), u"Apple không trả về token đăng nhập"_s);
    // These bytes are not valid UTF-8, so the token cannot be read as text and is treated like a
    // missing one.
    EXPECT_EQ(failureOf(session->signInWithApple(AppleIDCredential{QByteArray("\xff\xfe\xfd"), {}, {}, {}}, u"n"_s)),
              u"Apple không trả về token đăng nhập"_s);
    EXPECT_EQ(busy.count(), 0); // refused before the attempt started

    identity.setProviderEnabled(u"apple.com"_s, false);
    EXPECT_EQ(failureOf(session->signInWithApple(AppleIDCredential{QByteArray("apple-idt"), {}, {}, {}}, u"n"_s)),
              u"Đăng nhập bằng Apple chưa được bật trên máy chủ. Vui lòng dùng Google hoặc email."_s);
    // One attempt got past the token check, and it accounts for two changes: busy and no longer
    // busy.
    EXPECT_EQ(busy.count(), 2);

    // The same refusal for e-mail sign-in passes through as the identity service's own error.
    identity.setProviderEnabled(u"password"_s, false);
    EXPECT_EQ(failureOf(session->signInWithEmail(email(), password())),
              IdentityError(IdentityError::OperationNotAllowed).message());
}

// Apple comes before Google and Google before a password, whatever the order in the list: password
// and Google give Google, Google and Apple give Apple. Other providers or none leave the method
// undetermined.
TEST_F(SessionSignInTest, SignInMethodFollowsTheProviders)
{
    UserOnlyIdentity stub;
    // Set before makeSession(), which passes it to the session in place of the usual client.
    identityOverride = &stub;
    makeSession();
    const struct {
        QStringList providers;
        Session::LoginMethod method;
    } cases[] = {
        {{u"password"_s, u"google.com"_s}, Session::LoginMethod::Google},
        {{u"google.com"_s, u"apple.com"_s}, Session::LoginMethod::Apple},
        {{u"password"_s}, Session::LoginMethod::Password},
        {{u"phone"_s}, Session::LoginMethod::Undetermined},
        {{}, Session::LoginMethod::Undetermined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.providers.join(u',').toStdString());
        // The stub announces no change, so the new result shows that the method is worked out from
        // the current user at each call.
        stub.user = IdentityUser{u"u"_s, std::nullopt, c.providers};
        EXPECT_EQ(session->loginMethod(), c.method);
    }
    // Without a user the method is undetermined too, and asking for it must not fail.
    stub.user.reset();
    EXPECT_EQ(session->loginMethod(), Session::LoginMethod::Undetermined);
}
