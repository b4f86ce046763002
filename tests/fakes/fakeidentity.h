#pragma once

#include "fakeservice.h"
#include "identity/browseropener.h"
#include "identity/identityconfig.h"

#include <QHash>
#include <QSet>

class QNetworkAccessManager;

namespace marovelle::fakes {

// The identity service on a FakeService: the accounts and secure-token REST endpoints, Google's token
// endpoint (with PKCE checked) and the authorization pages of Google and Apple, which a test "visits" with
// authorize() in place of the user's browser. A real browser (the try-out's) gets those pages as the
// providers serve them: the accounts to continue with and a way to decline, then the provider's redirect to
// the app's listener (Google's a redirect with a query, Apple's a form posted by the page). Tokens are opaque
// texts issued here.
class FakeIdentity {
public:
    explicit FakeIdentity(FakeService& service);
    // Routes the identity endpoints again (after the service's routes were cleared).
    void installRoutes();

    static QString apiKey() { return QStringLiteral("test-api-key"); }
    static QString googleClientId() { return QStringLiteral("test-client.apps.example"); }
    static QString appleServiceId() { return QStringLiteral("vn.marovelle.signin"); }

    // The configuration that points the client at this fake.
    IdentityConfig config() const;
    // The same as the property list that would ship beside the executable.
    QByteArray propertyList() const;

    void addPasswordAccount(const QString& uid, const QString& email, const QString& password);
    // Links a Google or Apple identity ("google.com", "apple.com") to an account, creating it when needed.
    void linkProvider(const QString& uid, const QString& email, const QString& providerId);
    void setProviderEnabled(const QString& providerId, bool enabled);

    // What happens to an account elsewhere: its refresh tokens revoked, disabled, deleted.
    void revokeTokens(const QString& uid);
    void disable(const QString& uid);
    void remove(const QString& uid);
    bool exists(const QString& uid) const { return m_accounts.contains(uid); }
    // Refreshes answer with this error message (e.g. "TOKEN_EXPIRED"), or, when empty, drop the connection
    // (a network failure), until called again with nothing.
    void failRefreshes(std::optional<QString> serverMessage);
    int refreshCount() const { return m_refreshCount; }
    // Refreshes hand out a new refresh token in place of the one used (which stops working).
    void setRotatesRefreshTokens(bool rotates) { m_rotatesRefreshTokens = rotates; }
    // Keeps the refresh tokens of the accounts in this file from now on, taking back the ones a former run
    // kept there (for the accounts that exist now): a restarted service honours a saved sign-in. Call after
    // the accounts are set up. False when the file cannot be written.
    bool keepRefreshTokensIn(const QString& path);

    // The authorization page: checks the request and answers as the provider would after the user (`uid`)
    // agreed. Google redirects with a query; Apple posts a form (with the name the first time).
    struct Redirect {
        QUrl url;
        QByteArray form; // non-empty: send as POST application/x-www-form-urlencoded
        bool valid = false;
    };
    Redirect authorize(const QUrl& page, const QString& uid, bool firstAppleAuthorization = true);
    // The redirect of a user who declined.
    static Redirect deny(const QUrl& page);
    // Sends a redirect to the loopback listener like a browser; returns the HTTP status.
    static int follow(QNetworkAccessManager& network, const Redirect& redirect);

    // The most recent ID token issued to the user (what the REST service would verify).
    QString lastIdToken(const QString& uid) const { return m_lastIdToken.value(uid); }

    // Every password of an account and every token handed out so far (ID, refresh, Google and Apple tokens):
    // what must never show up in a log or a crash report.
    QStringList issuedSecrets() const;

    // Grants withdrawn so far: Apple authorization codes (through the identity service) and Google access
    // tokens (at Google's revocation endpoint), in order.
    const QStringList& revokedAppleCodes() const { return m_revokedAppleCodes; }
    const QStringList& revokedGoogleTokens() const { return m_revokedGoogleTokens; }

private:
    struct Account {
        QString uid;
        QString email;
        QString password;
        QStringList providers;
        bool disabled = false;
        int tokenEpoch = 0; // refresh tokens of an older epoch are revoked
    };
    struct PendingCode {
        QString uid;
        QString challenge;
        QString redirectURI;
    };

    FakeReply signInWithPassword(const RecordedRequest& request);
    FakeReply signInWithIdp(const RecordedRequest& request);
    FakeReply lookup(const RecordedRequest& request);
    FakeReply deleteAccount(const RecordedRequest& request);
    FakeReply refresh(const RecordedRequest& request);
    FakeReply googleToken(const RecordedRequest& request);
    FakeReply revokeAppleCode(const RecordedRequest& request);
    FakeReply revokeGoogleToken(const RecordedRequest& request);
    FakeReply signedIn(const Account& account, const QString& providerId);
    // The browser's visit of an authorization page: the choice of account, or what the choice leads to.
    FakeReply authorizationPage(const RecordedRequest& request, const QString& providerId);
    static FakeReply error(const QString& message, int status = 400);
    bool keyOk(const RecordedRequest& request) const;
    QString issueIdToken(const QString& uid);
    void saveRefreshTokens() const;

    FakeService& m_service;
    QHash<QString, Account> m_accounts;
    QHash<QString, QString> m_idTokens;            // id token -> uid
    QHash<QString, QPair<QString, int>> m_refresh; // refresh token -> uid, epoch
    QHash<QString, QString> m_lastIdToken;
    QHash<QString, QString> m_googleTokens;        // Google id token -> uid
    QHash<QString, QPair<QString, QString>> m_appleTokens; // Apple id token -> uid, hashed nonce
    QHash<QString, PendingCode> m_codes;
    QHash<QString, QString> m_appleCodes;           // Apple authorization code -> uid
    QHash<QString, QString> m_googleAccessTokens;   // Google access token -> uid
    QStringList m_revokedAppleCodes;
    QStringList m_revokedGoogleTokens;
    QSet<QString> m_disabledProviders;
    std::optional<QString> m_refreshFailure;
    int m_refreshCount = 0;
    bool m_rotatesRefreshTokens = false;
    int m_serial = 0;
    QString m_tokenFile; // empty: refresh tokens last as long as the process
    QStringList m_issuedSecrets;
};

// The browser of a test: remembers what it was asked to open, or refuses like a desktop without one.
class FakeBrowser final : public BrowserOpener {
public:
    bool available = true;
    QList<QUrl> opened;
    std::function<void(const QUrl&)> onOpen;
    bool open(const QUrl& url) override
    {
        if (!available)
            return false;
        opened.append(url);
        if (onOpen)
            onOpen(url);
        return true;
    }
};

} // namespace marovelle::fakes
