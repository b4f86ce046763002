/*
 * Signs in with Google by describing the request to BrowserAuthorization and translating its
 * result and errors into the Google types. setClientId() has to come before signIn(), which copies
 * the id into the request. A successful signIn() remembers its result, and disconnect() uses that
 * to know which token to revoke.
 */
#include "browsergooglesignin.h"

#include "browserauthorization.h"

using namespace Qt::StringLiterals;

namespace marovelle {

BrowserGoogleSignIn::BrowserGoogleSignIn(BrowserAuthorization& authorization, QUrl authorizationURL, QUrl tokenURL,
                                         std::optional<QString> clientSecret)
    : m_authorization(authorization)
    , m_authorizationURL(std::move(authorizationURL))
    , m_tokenURL(std::move(tokenURL))
    , m_clientSecret(std::move(clientSecret))
{
}

QCoro::Task<GoogleSignInResult> BrowserGoogleSignIn::signIn()
{
    AuthorizationRequest request;
    request.authorizationURL = m_authorizationURL;
    request.tokenURL = m_tokenURL;
    request.clientId = m_clientId;
    request.clientSecret = m_clientSecret;
    request.scope = u"openid email profile"_s;

    AuthorizationResult result;
    std::optional<AuthorizationError> failure;
    try {
        result = co_await m_authorization.authorize(request);
    } catch (const AuthorizationError& e) {
        failure = e;
    }
    if (failure) {
        switch (failure->kind()) {
        // Passed on unchanged, so callers can tell a missing browser from a refusal by Google.
        case AuthorizationError::Kind::BrowserUnavailable: throw *failure;
        case AuthorizationError::Kind::Cancelled:
            throw GoogleSignInError(GoogleSignInError::Canceled, u"Đã hủy đăng nhập Google"_s);
        case AuthorizationError::Kind::Failed:
            throw GoogleSignInError(GoogleSignInError::Unknown,
                                    u"Đăng nhập Google không thành công ("_s + failure->detail() + u')');
        }
    }
    GoogleSignInResult signedIn;
    const QString idToken = result.tokens.value("id_token"_L1).toString();
    // A reply without an id_token leaves the optional empty instead of holding an empty string; a
    // missing access token becomes an empty string.
    if (!idToken.isEmpty())
        signedIn.idToken = idToken;
    signedIn.accessToken = result.tokens.value("access_token"_L1).toString();
    m_lastResult = signedIn;
    co_return signedIn;
}

QCoro::Task<> BrowserGoogleSignIn::disconnect()
{
    // The result is taken out before the suspension, so the account is forgotten even when the
    // revocation fails, and a second call finds nothing to revoke.
    const std::optional<GoogleSignInResult> last = std::exchange(m_lastResult, std::nullopt);
    if (!last || last->accessToken.isEmpty() || !m_revocationURL)
        co_return;
    // Revoking the access token withdraws the whole grant the user gave this application.
    co_await m_authorization.revokeToken(*m_revocationURL, last->accessToken);
}

} // namespace marovelle
