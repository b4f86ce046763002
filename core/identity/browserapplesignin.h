#pragma once

#include "applesignin.h"

#include <QUrl>

namespace marovelle {

class BrowserAuthorization;

// Sign in with Apple on the web: Apple posts the authorization code, the identity token and, the first time,
// the user's name back to the loopback listener (response mode form_post), so no token exchange (and no
// client secret) is needed on this side.
class BrowserAppleSignIn final : public AppleSignIn {
public:
    BrowserAppleSignIn(BrowserAuthorization& authorization, QUrl authorizationURL, QString serviceId);

    QCoro::Task<AppleIDCredential> authorize(QString hashedNonce) override;
    QCoro::Task<AppleIDCredential> reauthorize(QString hashedNonce) override;

private:
    QCoro::Task<AppleIDCredential> run(QString hashedNonce, QString scope);

    BrowserAuthorization& m_authorization;
    QUrl m_authorizationURL;
    QString m_serviceId;
};

} // namespace marovelle
