/*
 * Signs in with Apple through the browser authorization flow. Both public calls go through run(),
 * differing only in the scope they ask for. It builds the request, awaits the redirect, turns
 * authorization errors into Apple's error codes and reads the credential from the redirect's
 * parameters.
 */
#include "browserapplesignin.h"

#include "browserauthorization.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

std::optional<QString> textOf(const QJsonObject& object, QLatin1StringView key)
{
    // A missing key or a value that isn't a string also reads as empty text, so it comes out as
    // absent.
    const QString text = object.value(key).toString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

BrowserAppleSignIn::BrowserAppleSignIn(BrowserAuthorization& authorization, QUrl authorizationURL, QString serviceId)
    : m_authorization(authorization), m_authorizationURL(std::move(authorizationURL)), m_serviceId(std::move(serviceId))
{
}

QCoro::Task<AppleIDCredential> BrowserAppleSignIn::authorize(QString hashedNonce)
{
    co_return co_await run(std::move(hashedNonce), u"name email"_s);
}

QCoro::Task<AppleIDCredential> BrowserAppleSignIn::reauthorize(QString hashedNonce)
{
    co_return co_await run(std::move(hashedNonce), QString());
}

QCoro::Task<AppleIDCredential> BrowserAppleSignIn::run(QString hashedNonce, QString scope)
{
    AuthorizationRequest request;
    request.authorizationURL = m_authorizationURL;
    request.clientId = m_serviceId;
    request.scope = std::move(scope);
    request.responseType = u"code id_token"_s;
    // Apple requires form_post once a name or e-mail scope is requested. The nonce sent is the
    // hash, which Apple repeats inside the identity token, so it can be compared with the raw text
    // the caller kept.
    request.extraParameters = {{u"response_mode"_s, u"form_post"_s}, {u"nonce"_s, hashedNonce}};

    AuthorizationResult result;
    // Only AuthorizationError is caught and translated below; any other exception passes to the
    // caller unchanged.
    std::optional<AuthorizationError> failure;
    try {
        result = co_await m_authorization.authorize(request);
    } catch (const AuthorizationError& e) {
        failure = e;
    }
    if (failure) {
        switch (failure->kind()) {
        // Passed on untranslated, because callers of AppleSignIn are told to expect this kind as
        // an AuthorizationError.
        case AuthorizationError::Kind::BrowserUnavailable: throw *failure;
        case AuthorizationError::Kind::Cancelled:
            // A cancelled flow gets its own code, so that callers can tell the user's choice from
            // a failure and show no error.
            throw AppleAuthorizationError(AppleAuthorizationError::Canceled, u"Đã hủy đăng nhập Apple"_s);
        case AuthorizationError::Kind::Failed:
            throw AppleAuthorizationError(AppleAuthorizationError::Failed,
                                          u"Đăng nhập Apple không thành công ("_s + failure->detail() + u')');
        }
    }

    AppleIDCredential credential;
    const QString idToken = result.redirect.value(u"id_token"_s);
    // An absent token stays nullopt, so callers can tell it from an empty one.
    if (!idToken.isEmpty())
        credential.identityToken = idToken.toUtf8();
    credential.authorizationCode = result.redirect.value(u"code"_s).toUtf8();
    // "user" arrives only at the first authorization: {"name":{"firstName":..,"lastName":..},"email":..}
    const QJsonObject user = QJsonDocument::fromJson(result.redirect.value(u"user"_s).toUtf8()).object();
    // Absent or malformed JSON gives an empty object here, so on later sign-ins the name and
    // e-mail simply stay unset. A name with only one part still gives a fullName, with the other
    // part absent.
    const QJsonObject name = user.value("name"_L1).toObject();
    if (!name.isEmpty())
        credential.fullName = PersonName{textOf(name, "firstName"_L1), textOf(name, "lastName"_L1)};
    credential.email = textOf(user, "email"_L1);
    co_return credential;
}

} // namespace marovelle
