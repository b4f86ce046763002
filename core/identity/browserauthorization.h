#pragma once

#include "api/apitypes.h"
#include "foundation/error.h"

#include <QJsonObject>
#include <QMap>
#include <QUrl>

#include <QCoroTask>

#include <chrono>

class QNetworkAccessManager;

namespace marovelle {

class BrowserOpener;
class Clock;

// One authorization in the user's browser (OAuth 2.0 authorization code with PKCE and state, redirected to a
// loopback listener).
struct AuthorizationRequest {
    QUrl authorizationURL;
    // Where the code is exchanged for tokens; absent when the tokens come with the redirect itself.
    std::optional<QUrl> tokenURL;
    QString clientId;
    std::optional<QString> clientSecret;
    QString scope;
    QString responseType = QStringLiteral("code");
    Query extraParameters; // nonce, response_mode, ...
};

struct AuthorizationResult {
    QMap<QString, QString> redirect; // every parameter the redirect carried (code, id_token, user, ...)
    QJsonObject tokens;              // the token endpoint's reply; empty without an exchange
};

// How a browser authorization ended without tokens.
class AuthorizationError final : public Error {
public:
    enum class Kind {
        Cancelled,          // the user declined, or never came back within the time limit
        BrowserUnavailable, // no browser could be opened
        Failed,             // the provider or its token endpoint refused
    };
    AuthorizationError(Kind kind, QString detail) : m_kind(kind), m_detail(std::move(detail)) {}
    Kind kind() const { return m_kind; }
    // The provider's error code ("access_denied", "invalid_grant", ...), never a token.
    const QString& detail() const { return m_detail; }
    QString message() const override;

private:
    Kind m_kind;
    QString m_detail;
};

// Runs one sign-in in the user's browser: opens the authorization address with a PKCE challenge and a state,
// takes the redirect on a LoopbackReceiver on this machine, checks the state and exchanges the code for tokens
// when the provider has a token endpoint. BrowserGoogleSignIn and BrowserAppleSignIn are its two providers.
class BrowserAuthorization {
public:
    BrowserAuthorization(BrowserOpener& browser, QNetworkAccessManager& network, Clock& clock)
        : m_browser(browser), m_network(network), m_clock(clock)
    {
    }

    // A user who closes the browser never comes back: after this long the attempt ends as cancelled.
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

    QCoro::Task<AuthorizationResult> authorize(AuthorizationRequest request);
    // Withdraws a token at the provider (RFC 7009). Fails with AuthorizationError(Failed).
    QCoro::Task<> revokeToken(QUrl revocationURL, QString token);

    // PKCE (RFC 7636): a verifier of 43 unreserved characters from 32 secure random bytes, and its S256
    // challenge.
    static QString newCodeVerifier();
    static QString codeChallenge(const QString& verifier);
    static QString newState();

private:
    QCoro::Task<QJsonObject> exchangeCode(AuthorizationRequest request, QString code, QUrl redirectURI,
                                          QString verifier);

    BrowserOpener& m_browser;
    QNetworkAccessManager& m_network;
    Clock& m_clock;
    std::chrono::milliseconds m_timeLimit = std::chrono::minutes(5);
};

} // namespace marovelle
