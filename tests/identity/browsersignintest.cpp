/*
 * Runs browser sign-in with Google and Apple from the opened page to the tokens, against a fake
 * provider and a loopback listener. Opening a page runs the test's visit callback, which plays the
 * user: it agrees, declines, tampers or stays away, and the redirect it follows resumes the
 * waiting attempt. PageBrowser does the same by clicking through the provider's HTML. A manual
 * clock drives the time limit, so no test waits in real time. The resulting tokens are also handed
 * to RestIdentityClient to show that the identity service accepts them.
 */
#include "fakes/fakeidentity.h"
#include "fakes/memorysecretstore.h"
#include "foundation/clock.h"
#include "identity/applesigninnonce.h"
#include "identity/browserapplesignin.h"
#include "identity/browserauthorization.h"
#include "identity/browsergooglesignin.h"
#include "identity/identityerror.h"
#include "identity/restidentityclient.h"
#include "testsupport.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class BrowserSignInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        // One user with two providers, so either sign-in leads to u1. The linking order is the
        // order in which providerIds is expected later.
        identity.linkProvider(u"u1"_s, u"lan@example.vn"_s, u"google.com"_s);
        identity.linkProvider(u"u1"_s, u"lan@example.vn"_s, u"apple.com"_s);
    }

    // The user's browser: after the page opens, the user agrees (or does what `visit` says) and the browser
    // follows the provider's redirect to the loopback listener.
    void userAgreesAs(const QString& uid, bool firstApple = true)
    {
        // Captures uid and firstApple by value because the callback runs long after this method
        // has returned.
        visit = [this, uid, firstApple](const QUrl& page) {
            const auto redirect = identity.authorize(page, uid, firstApple);
            // A failed assertion leaves only this lambda. The redirect is then not followed, so
            // the sign-in keeps waiting.
            ASSERT_TRUE(redirect.valid) << page.toString().toStdString();
            redirectStatuses.append(fakes::FakeIdentity::follow(browserNetwork, redirect));
        };
    }

    // Lets the cancelled time-limit waits of the last attempt finish (their ends are posted).
    void TearDown() override { QCoreApplication::processEvents(); }

    void SetUpBrowser()
    {
        browser.onOpen = [this](const QUrl& page) {
            // Deferred to the next turn of the event loop, so that opening the page returns before
            // the user acts, as with a real browser. visit is looked up when the timer fires,
            // which lets a test replace it after SetUpBrowser().
            QTimer::singleShot(0, [this, page] { visit(page); });
        };
    }

    // Declaration order matters: identity is built on service, and authorization on browser,
    // network and clock, so each is constructed after what it uses and destroyed before it.
    fakes::FakeService service;
    fakes::FakeIdentity identity{service};
    QNetworkAccessManager network;
    QNetworkAccessManager browserNetwork;
    fakes::FakeBrowser browser;
    ManualClock clock;
    BrowserAuthorization authorization{browser, network, clock};
    // Does nothing by default, like a user who never answers the page.
    std::function<void(const QUrl&)> visit = [](const QUrl&) {};
    QList<int> redirectStatuses;
};

// A web browser over the provider's pages, as the user clicks through them: it follows the link whose text it
// is told (with the redirects that follow), and submits a form that a page would post by itself.
class PageBrowser {
public:
    explicit PageBrowser(QNetworkAccessManager& network) : m_network(network) {}

    // Opens `page`, clicks the link `linkText`, and returns the status of the page it ends on.
    int click(const QUrl& page, const QString& linkText)
    {
        // Keeps the address the load ended on, because relative links on the page have to be
        // resolved against that and not against the address first asked for.
        const Loaded shown = load(QNetworkRequest(page));
        // Matches this exact markup only: an anchor with href as its sole attribute and plain text
        // inside. Other anchors are passed over.
        static const QRegularExpression links(u"<a href=\"([^\"]*)\">([^<]*)</a>"_s);
        for (const QRegularExpressionMatch& link : links.globalMatch(shown.html)) {
            // Compared after unescaping, so the caller passes the text as the user reads it.
            if (unescaped(link.captured(2)) != linkText)
                continue;
            Loaded next = load(QNetworkRequest(shown.url.resolved(QUrl(unescaped(link.captured(1))))));
            static const QRegularExpression form(u"<form method=\"post\" action=\"([^\"]*)\">"_s);
            // Covers a provider that answers with a self-posting form rather than a redirect:
            // without scripts nothing would submit it, so it is posted here and the status is that
            // of the page after the post.
            const QRegularExpressionMatch posted = form.match(next.html);
            if (posted.hasMatch())
                next = submit(next.url.resolved(QUrl(unescaped(posted.captured(1)))), next.html);
            return next.status;
        }
        // No link had the wanted text. No HTTP response has status 0, so a test comparing with 200
        // fails clearly.
        return 0;
    }

private:
    struct Loaded {
        QUrl url;
        int status = 0;
        QString html;
    };

    static QString unescaped(QString text)
    {
        // The ampersand comes last: "&amp;lt;" must become "&lt;", whereas replacing it first
        // would go on to turn the text into "<".
        return text.replace(u"&quot;"_s, u"\""_s).replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s)
            .replace(u"&amp;"_s, u"&"_s);
    }

    Loaded submit(const QUrl& action, const QString& html)
    {
        // Depends on the order type, name, value within the tag; an input written differently
        // would be left out of the post.
        static const QRegularExpression fields(u"<input type=\"hidden\" name=\"([^\"]*)\" value=\"([^\"]*)\">"_s);
        QUrlQuery form;
        for (const QRegularExpressionMatch& field : fields.globalMatch(html))
            form.addQueryItem(unescaped(field.captured(1)), unescaped(field.captured(2)));
        QNetworkRequest request(action);
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
        return load(request, form.query(QUrl::FullyEncoded).toUtf8());
    }

    Loaded load(const QNetworkRequest& request, const std::optional<QByteArray>& form = std::nullopt)
    {
        // An absent form means GET. A present one means POST, even if its body is empty.
        QNetworkReply* reply = form ? m_network.post(request, *form) : m_network.get(request);
        // Spins a local event loop until the reply finishes, which makes the load look synchronous
        // while timers and sockets of this thread keep being served. The connection is made before
        // exec(), so the finish cannot be missed.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // url() is the address after any redirects. The body is read before the reply is scheduled
        // for deletion.
        Loaded loaded{reply->url(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      QString::fromUtf8(reply->readAll())};
        reply->deleteLater();
        return loaded;
    }

    QNetworkAccessManager& m_network;
};

// Runs the call and returns a copy of the E it threw, or nullopt if it threw nothing. Exceptions
// of other types pass through and fail the test, so the type itself is checked as well.
template<typename E>
std::optional<E> failureOf(std::function<void()> run)
{
    try {
        run();
    } catch (const E& e) {
        return e;
    }
    return std::nullopt;
}

} // namespace

TEST(BrowserAuthorizationPkce, ChallengeIsTheS256OfTheVerifier)
{
    // Worked out independently (base64url of the SHA-256 of the verifier's bytes, no padding).
    EXPECT_EQ(BrowserAuthorization::codeChallenge(u"dBjftJeZ4CVP-mJ92K27uhbUJU1p1r_wW1gFWFOEjXk"_s),
              u"ngF5GsXcbwljx6u133FFr3Xht9xooA_DuaX_3QwODtc"_s);
    const QString verifier = BrowserAuthorization::newCodeVerifier();
    // 43 characters is what 32 bytes take in unpadded base64url: 256 bits at 6 per character,
    // rounded up. It is also the shortest verifier PKCE allows.
    EXPECT_EQ(verifier.size(), 43);
    EXPECT_NE(verifier, BrowserAuthorization::newCodeVerifier());
    EXPECT_NE(BrowserAuthorization::newState(), BrowserAuthorization::newState());
}

TEST_F(BrowserSignInTest, GoogleSignInFollowsTheRedirectAndExchangesTheCodeWithPkce)
{
    SetUpBrowser();
    userAgreesAs(u"u1"_s);
    const IdentityConfig config = identity.config();
    BrowserGoogleSignIn google(authorization, config.googleAuthorizationURL, config.googleTokenURL);
    google.setClientId(*config.clientId);

    // One await covers the whole trip: page opened, visit run from the timer, redirect received
    // and code exchanged for tokens.
    const GoogleSignInResult result = await(google.signIn());
    ASSERT_TRUE(result.idToken);
    EXPECT_TRUE(result.idToken->startsWith(u"google-idt-u1"_s));
    EXPECT_FALSE(result.accessToken.isEmpty());
    // The status the browser got from the app's listener, not from the provider.
    EXPECT_EQ(redirectStatuses, QList<int>{200});

    ASSERT_EQ(browser.opened.size(), 1);
    const QUrlQuery page(browser.opened.first());
    EXPECT_EQ(page.queryItemValue(u"code_challenge_method"_s), u"S256"_s);
    // Read fully decoded, since spaces and separators inside a query value may be percent-encoded
    // in the URL.
    EXPECT_EQ(page.queryItemValue(u"scope"_s, QUrl::FullyDecoded), u"openid email profile"_s);
    EXPECT_TRUE(page.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded).startsWith(u"http://127.0.0.1:"_s));

    // The Google tokens then sign in at the identity service.
    fakes::MemorySecretStore keyring;
    RestIdentityClient client(config, network, keyring, clock);
    const IdentityUser user = await(client.signIn(IdentityCredential::google(*result.idToken, result.accessToken)));
    EXPECT_EQ(user.uid, u"u1"_s);
    // Google was used to sign in, yet both providers linked in SetUp() are listed, in linking
    // order.
    EXPECT_EQ(user.providerIds, (QStringList{u"google.com"_s, u"apple.com"_s}));
}

TEST_F(BrowserSignInTest, RequestsWithoutOurStateAreIgnored)
{
    SetUpBrowser();
    visit = [this](const QUrl& page) {
        // Another local program guesses at the listener first.
        auto forged = fakes::FakeIdentity::deny(page);
        QUrlQuery query(forged.url);
        // Removed before adding, because addQueryItem() appends and would leave the genuine state
        // in the query beside the guess.
        query.removeAllQueryItems(u"state"_s);
        query.addQueryItem(u"state"_s, u"guess"_s);
        forged.url.setQuery(query);
        redirectStatuses.append(fakes::FakeIdentity::follow(browserNetwork, forged));
        // The genuine redirect follows the forged one, so it succeeds only if the listener
        // survived the bad request. The statuses 400 and then 200 record both answers in that
        // order.
        redirectStatuses.append(fakes::FakeIdentity::follow(browserNetwork, identity.authorize(page, u"u1"_s)));
    };
    const IdentityConfig config = identity.config();
    BrowserGoogleSignIn google(authorization, config.googleAuthorizationURL, config.googleTokenURL);
    google.setClientId(*config.clientId);
    EXPECT_TRUE(await(google.signIn()).idToken);
    EXPECT_EQ(redirectStatuses, (QList<int>{400, 200}));
}

TEST_F(BrowserSignInTest, GoogleFailuresKeepTheirMeaning)
{
    SetUpBrowser();
    const IdentityConfig config = identity.config();
    BrowserGoogleSignIn google(authorization, config.googleAuthorizationURL, config.googleTokenURL);
    google.setClientId(*config.clientId);

    // The provider sends the browser back with a refusal, which must surface as a cancellation and
    // not as an unknown failure.
    visit = [this](const QUrl& page) { fakes::FakeIdentity::follow(browserNetwork, fakes::FakeIdentity::deny(page)); };
    auto declined = failureOf<GoogleSignInError>([&] { await(google.signIn()); });
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->code(), GoogleSignInError::Canceled);

    // The user never comes back: the attempt ends as a cancellation after the time limit.
    visit = [](const QUrl&) {};
    // Stays in force for the attempts further down, but the manual clock is not advanced again, so
    // they cannot time out.
    authorization.setTimeLimit(5min);
    bool ended = false;
    // Declared before the scope, as is ended, so that both outlive the coroutine that writes to
    // them by reference.
    std::optional<int> code;
    CancelScope scope;
    scope.launch([&]() -> QCoro::Task<> {
        try {
            co_await google.signIn();
        } catch (const GoogleSignInError& e) {
            code = e.code();
        }
        ended = true;
    });
    // The attempt must already be sleeping on the clock. Advancing earlier would set its deadline
    // five minutes after the new time, and it would not end.
    ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 1; }));
    clock.advance(5min);
    ASSERT_TRUE(spinUntil([&] { return ended; }));
    EXPECT_EQ(code, GoogleSignInError::Canceled);

    // A code that does not go with our verifier is refused by the token endpoint.
    visit = [this](const QUrl& page) {
        QUrl tampered = page;
        QUrlQuery query(page);
        // The provider ties the code to the hash of another verifier. The redirect itself still
        // carries the right state, so the attempt gets as far as the token exchange, where our
        // verifier does not match.
        query.removeAllQueryItems(u"code_challenge"_s);
        query.addQueryItem(u"code_challenge"_s, BrowserAuthorization::codeChallenge(u"another-verifier"_s));
        tampered.setQuery(query);
        fakes::FakeIdentity::follow(browserNetwork, identity.authorize(tampered, u"u1"_s));
    };
    auto refused = failureOf<GoogleSignInError>([&] { await(google.signIn()); });
    ASSERT_TRUE(refused);
    // Unknown rather than Canceled: the user agreed, and it was the exchange that failed.
    EXPECT_EQ(refused->code(), GoogleSignInError::Unknown);

    // With no browser to open, the error arrives as AuthorizationError and is not turned into a
    // GoogleSignInError.
    browser.available = false;
    auto noBrowser = failureOf<AuthorizationError>([&] { await(google.signIn()); });
    ASSERT_TRUE(noBrowser);
    EXPECT_EQ(noBrowser->kind(), AuthorizationError::Kind::BrowserUnavailable);
}

TEST_F(BrowserSignInTest, CancellingTheWaitClosesTheListener)
{
    SetUpBrowser();
    QUrl redirectURI;
    // Only notes where the listener is and sends no redirect, so the sign-in is still waiting when
    // the scope ends.
    visit = [&](const QUrl& page) {
        redirectURI = QUrl(QUrlQuery(page).queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded));
    };
    const IdentityConfig config = identity.config();
    BrowserGoogleSignIn google(authorization, config.googleAuthorizationURL, config.googleTokenURL);
    google.setClientId(*config.clientId);
    bool cancelled = false;
    {
        // Leaving this block destroys the scope and thereby cancels the waiting sign-in.
        CancelScope scope;
        scope.launch([&]() -> QCoro::Task<> {
            try {
                co_await google.signIn();
            } catch (const CancelledError&) {
                cancelled = true;
                // Rethrown so that the scope still sees its task end as cancelled; the flag merely
                // records that it happened.
                throw;
            }
        });
        // A known redirect address means the page was opened and visited, so the cancellation hits
        // an attempt in progress and not one yet to start.
        ASSERT_TRUE(spinUntil([&] { return !redirectURI.isEmpty(); }));
    }
    ASSERT_TRUE(spinUntil([&] { return cancelled; }));
    // 0 stands for no HTTP answer at all, in contrast to the 400 that a live listener gives to a
    // request it rejects.
    EXPECT_EQ(fakes::FakeIdentity::follow(browserNetwork, {redirectURI, {}, true}), 0); // nobody listens
    // The wait for the time limit has to end with the attempt, or it would stay behind on the
    // clock.
    EXPECT_EQ(clock.sleepers(), 0);
}

// What the user's real browser meets (the try-out's): the provider's page names the accounts to continue
// with, and the choice leads back to the app, or the decline does.
TEST_F(BrowserSignInTest, TheProvidersPagesLeadABrowserBackToTheApp)
{
    SetUpBrowser();
    PageBrowser pages(browserNetwork);
    QString choice = u"Tiếp tục với lan@example.vn"_s;
    // choice is captured by reference, so assigning it below changes what the next visit clicks.
    visit = [&](const QUrl& page) { redirectStatuses.append(pages.click(page, choice)); };
    const IdentityConfig config = identity.config();
    BrowserGoogleSignIn google(authorization, config.googleAuthorizationURL, config.googleTokenURL);
    google.setClientId(*config.clientId);
    // Both sign-ins go through the same authorization object, so this also shows that it can serve
    // one attempt after another.
    BrowserAppleSignIn apple(authorization, config.appleAuthorizationURL, *config.appleServiceId);

    const GoogleSignInResult result = await(google.signIn());
    ASSERT_TRUE(result.idToken);
    EXPECT_TRUE(result.idToken->startsWith(u"google-idt-u1"_s));
    const AppleIDCredential credential = await(apple.authorize(AppleSignInNonce::sha256(u"n"_s)));
    ASSERT_TRUE(credential.identityToken);
    EXPECT_EQ(credential.email, u"lan@example.vn"_s);
    EXPECT_EQ(redirectStatuses, (QList<int>{200, 200})); // the browser shows the app's page each time

    choice = u"Hủy"_s;
    auto declined = failureOf<GoogleSignInError>([&] { await(google.signIn()); });
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->code(), GoogleSignInError::Canceled);
    EXPECT_EQ(redirectStatuses.last(), 200); // the app's page, however soon the attempt ends
}

TEST_F(BrowserSignInTest, AppleAuthorizationPostsTheTokenNameAndCode)
{
    SetUpBrowser();
    userAgreesAs(u"u1"_s);
    const IdentityConfig config = identity.config();
    BrowserAppleSignIn apple(authorization, config.appleAuthorizationURL, *config.appleServiceId);
    // The raw nonce stays with the app and only its hash goes to the provider. The identity
    // service is given the raw value later and can match it with the hash in the token.
    const QString rawNonce = AppleSignInNonce::random(32);

    const AppleIDCredential credential = await(apple.authorize(AppleSignInNonce::sha256(rawNonce)));
    ASSERT_TRUE(credential.identityToken);
    EXPECT_TRUE(credential.authorizationCode && !credential.authorizationCode->isEmpty());
    EXPECT_EQ(credential.fullName, (PersonName{u"Lan"_s, u"Nguyễn Thị"_s}));
    EXPECT_EQ(credential.email, u"lan@example.vn"_s);
    const QUrlQuery page(browser.opened.first());
    // With form_post the answer comes as a posted form body instead of a query string, so the
    // listener has to read request bodies too.
    EXPECT_EQ(page.queryItemValue(u"response_mode"_s), u"form_post"_s);
    EXPECT_EQ(page.queryItemValue(u"nonce"_s), AppleSignInNonce::sha256(rawNonce));

    fakes::MemorySecretStore keyring;
    RestIdentityClient client(config, network, keyring, clock);
    const QString token = QString::fromUtf8(*credential.identityToken);
    // Only the raw nonce behind the request's hash is accepted with Apple's token.
    try {
        await(client.signIn(IdentityCredential::apple(token, AppleSignInNonce::random(32), std::nullopt)));
        // Reached only if the sign-in did not throw; without it the test would pass when the wrong
        // nonce is accepted.
        ADD_FAILURE() << "a foreign nonce was accepted";
    } catch (const IdentityError& e) {
        EXPECT_EQ(e.code(), IdentityError::InvalidCredential);
    }
    // The same token with the right nonce signs in, so the rejection above was due to the nonce
    // and not to the token.
    EXPECT_EQ(await(client.signIn(IdentityCredential::apple(token, rawNonce, credential.fullName))).uid, u"u1"_s);

    // Later authorizations carry no name.
    userAgreesAs(u"u1"_s, false);
    // nullopt, not an empty PersonName, so a caller can tell that no name was sent.
    EXPECT_EQ(await(apple.authorize(AppleSignInNonce::sha256(rawNonce))).fullName, std::nullopt);

    visit = [this](const QUrl& page) { fakes::FakeIdentity::follow(browserNetwork, fakes::FakeIdentity::deny(page)); };
    auto declined = failureOf<AppleAuthorizationError>([&] { await(apple.authorize(u"x"_s)); });
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->code(), AppleAuthorizationError::Canceled);
}
