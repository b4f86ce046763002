#pragma once

#include "googlesignin.h"

#include <QUrl>

namespace marovelle {

class BrowserAuthorization;

// Google sign-in in the user's browser: authorization code with PKCE, exchanged at Google's token endpoint
// for the ID and access tokens. Nothing is kept on disk.
class BrowserGoogleSignIn final : public GoogleSignIn {
public:
    BrowserGoogleSignIn(BrowserAuthorization& authorization, QUrl authorizationURL, QUrl tokenURL,
                        std::optional<QString> clientSecret = std::nullopt);

    void setClientId(QString clientId) override { m_clientId = std::move(clientId); }
    QCoro::Task<GoogleSignInResult> signIn() override;
    void signOut() override { m_lastResult.reset(); }
    // Revokes the access token of the last sign-in at the revocation endpoint, when one is set.
    QCoro::Task<> disconnect() override;
    void setRevocationURL(QUrl url) { m_revocationURL = std::move(url); }

private:
    BrowserAuthorization& m_authorization;
    QUrl m_authorizationURL;
    QUrl m_tokenURL;
    std::optional<QString> m_clientSecret;
    QString m_clientId;
    std::optional<GoogleSignInResult> m_lastResult;
    std::optional<QUrl> m_revocationURL;
};

} // namespace marovelle
