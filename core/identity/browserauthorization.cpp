/*
 * Runs one OAuth sign-in through the user's browser and hands back what the provider returned.
 * authorize() starts a loopback listener, opens the authorization page and suspends until the
 * redirect with the right state arrives or the time limit passes. It then turns the redirect into
 * a result or an AuthorizationError, and calls exchangeCode() when the request names a token
 * endpoint. The state and the verifier are made anew for each attempt and live only in that
 * coroutine. revokeToken() stands apart and needs no earlier authorize().
 */
#include "browserauthorization.h"

#include "api/httptransport.h"
#include "api/pathsegment.h"
#include "browseropener.h"
#include "foundation/cancellation.h"
#include "foundation/clock.h"
#include "identitylogging.h"
#include "loopbackreceiver.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

QString base64Url(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// byteCount must be a multiple of 4: the buffer starts uninitialized and is filled in whole 32-bit
// words, so a remainder would stay unset. For 24 bytes that is 6 words, which become 32 characters
// without padding.
QString randomBase64Url(int byteCount)
{
    QByteArray bytes(byteCount, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), byteCount / 4);
    return base64Url(bytes);
}

void addPair(QStringList& pairs, const QString& name, const QString& value)
{
    pairs.append(api::queryComponent(name) + u'=' + api::queryComponent(value));
}

} // namespace

QString AuthorizationError::message() const
{
    switch (m_kind) {
    case Kind::Cancelled: return u"Đã hủy đăng nhập"_s;
    case Kind::BrowserUnavailable: return u"Không mở được cửa sổ đăng nhập"_s;
    case Kind::Failed: break;
    }
    // Only a Failed error shows its detail: "network" ends up between the parentheses, while the
    // "timeout" of a Cancelled error stays out of the text.
    return u"Đăng nhập không thành công ("_s + m_detail + u')';
}

QString BrowserAuthorization::newCodeVerifier()
{
    return randomBase64Url(32);
}

QString BrowserAuthorization::codeChallenge(const QString& verifier)
{
    // The hash is taken over the verifier's text, not over the random bytes it encodes, because
    // the token endpoint hashes the text it receives. The 32-byte digest becomes 43 characters.
    return base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256));
}

QString BrowserAuthorization::newState()
{
    return randomBase64Url(24);
}

QCoro::Task<AuthorizationResult> BrowserAuthorization::authorize(AuthorizationRequest request)
{
    auto receiver = std::make_shared<LoopbackReceiver>(m_clock);
    if (!receiver->listen())
        throw AuthorizationError(AuthorizationError::Kind::Failed, u"loopback"_s);
    // Read only once listening has succeeded. The same address goes into the page's query and
    // later into exchangeCode(), and OAuth requires the two to be identical.
    const QUrl redirectURI = receiver->redirectURI();
    const QString state = newState();
    const QString verifier = newCodeVerifier();

    QStringList pairs;
    addPair(pairs, u"response_type"_s, request.responseType);
    addPair(pairs, u"client_id"_s, request.clientId);
    addPair(pairs, u"redirect_uri"_s, redirectURI.toString(QUrl::FullyEncoded));
    if (!request.scope.isEmpty())
        addPair(pairs, u"scope"_s, request.scope);
    addPair(pairs, u"state"_s, state);
    addPair(pairs, u"code_challenge"_s, codeChallenge(verifier));
    addPair(pairs, u"code_challenge_method"_s, u"S256"_s);
    for (const QueryItem& item : std::as_const(request.extraParameters))
        addPair(pairs, item.name, item.value);
    QUrl pageURL = request.authorizationURL;
    // setQuery() replaces any query already in authorizationURL, so additional parameters have to
    // come through extraParameters.
    pageURL.setQuery(pairs.join(u'&'), QUrl::StrictMode);

    // Waits for the redirect that carries our state, or for the time limit.
    auto redirect = std::make_shared<std::optional<QMap<QString, QString>>>();
    auto timer = std::make_shared<CancelScope>();
    Clock& clock = m_clock;
    const auto limit = m_timeLimit;
    BrowserOpener& browser = m_browser;
    // Captured by reference below, which works because this coroutine's frame stays alive while it
    // is suspended in the wait.
    bool opened = true;
    Suspension wait(
        [&opened, &browser, receiver, redirect, timer, &clock, limit, state, pageURL](Suspension::Completion done) {
            // Installed before the browser opens, so that even an immediate redirect finds it. A
            // request without our state, or a second one after a match, returns false and leaves
            // the stored parameters alone, so the wait simply goes on.
            receiver->setAcceptor([redirect, state, done](const QMap<QString, QString>& parameters) {
                if (redirect->has_value() || parameters.value(u"state"_s) != state)
                    return false;
                *redirect = parameters;
                // Resume after the page was answered, never from inside the listener's own handler.
                QTimer::singleShot(0, QCoreApplication::instance(), done);
                return true;
            });
            if (!browser.open(pageURL)) {
                // Set before done(), since the code after the wait reads it to tell this case from
                // a timeout.
                opened = false;
                done();
                return;
            }
            // The time limit starts only after the browser was opened. The timer stores no result:
            // an empty redirect is what marks a timeout, so a redirect that was accepted just
            // before the limit still counts.
            timer->launch([&clock, limit, done]() -> QCoro::Task<> {
                co_await clock.sleep(limit);
                done();
            });
        },
        [receiver, timer] {
            receiver->close();
            timer->cancel();
        });
    co_await wait;
    // After a redirect the timer is still running, and after a timeout the listener is still open,
    // so both are ended whichever came first.
    timer->cancel();
    receiver->close();

    // Has to come before the redirect check: a browser that did not open also leaves the redirect
    // empty and would otherwise be reported as a timeout.
    if (!opened)
        throw AuthorizationError(AuthorizationError::Kind::BrowserUnavailable, {});
    if (!redirect->has_value())
        throw AuthorizationError(AuthorizationError::Kind::Cancelled, u"timeout"_s);
    const QMap<QString, QString> parameters = **redirect;
    if (parameters.contains(u"error"_s)) {
        const QString error = parameters.value(u"error"_s);
        qCInfo(lcIdentity) << "browser authorization refused:" << error;
        // These two codes mean the user said no, so they become Cancelled. Any other code, such as
        // "invalid_scope", becomes Failed with the code as its detail.
        if (error == "access_denied"_L1 || error == "user_cancelled_authorize"_L1)
            throw AuthorizationError(AuthorizationError::Kind::Cancelled, error);
        throw AuthorizationError(AuthorizationError::Kind::Failed, error);
    }
    // A code is required even without a token endpoint: a redirect that carries only an id_token
    // ends as "no_code".
    const QString code = parameters.value(u"code"_s);
    if (code.isEmpty())
        throw AuthorizationError(AuthorizationError::Kind::Failed, u"no_code"_s);

    AuthorizationResult result;
    result.redirect = parameters;
    if (request.tokenURL)
        result.tokens = co_await exchangeCode(request, code, redirectURI, verifier);
    co_return result;
}

QCoro::Task<> BrowserAuthorization::revokeToken(QUrl revocationURL, QString token)
{
    QStringList pairs;
    addPair(pairs, u"token"_s, token);
    HttpRequest http;
    http.url = revocationURL;
    http.method = "POST";
    http.timeoutSeconds = 20;
    http.body = pairs.join(u'&').toUtf8();
    http.setHeader("Content-Type", "application/x-www-form-urlencoded");

    HttpReply reply;
    bool transferFailed = false;
    try {
        ProgressHandler noProgress; // named: no braced temporary inside co_await (see the README)
        reply = co_await transfer(m_network, std::move(http), std::move(noProgress));
    } catch (const TransferFailure&) {
        // Only TransferFailure is translated; anything else that transfer() throws reaches the
        // caller unchanged.
        transferFailed = true;
    }
    if (transferFailed)
        throw AuthorizationError(AuthorizationError::Kind::Failed, u"network"_s);
    // Any status from 200 to 299 counts as success and the body is not read. A 400 gives an error
    // with the detail "400".
    if (reply.status < 200 || reply.status > 299) {
        qCInfo(lcIdentity) << "token revocation refused:" << reply.status;
        throw AuthorizationError(AuthorizationError::Kind::Failed, QString::number(reply.status));
    }
}

// The parameters are taken by value so that they live in the coroutine's frame across the
// suspension.
QCoro::Task<QJsonObject> BrowserAuthorization::exchangeCode(AuthorizationRequest request, QString code,
                                                            QUrl redirectURI, QString verifier)
{
    QStringList pairs;
    addPair(pairs, u"grant_type"_s, u"authorization_code"_s);
    addPair(pairs, u"code"_s, code);
    addPair(pairs, u"redirect_uri"_s, redirectURI.toString(QUrl::FullyEncoded));
    addPair(pairs, u"client_id"_s, request.clientId);
    addPair(pairs, u"code_verifier"_s, verifier);
    if (request.clientSecret)
        addPair(pairs, u"client_secret"_s, *request.clientSecret);

    HttpRequest http;
    http.url = *request.tokenURL;
    http.method = "POST";
    http.timeoutSeconds = 20;
    http.body = pairs.join(u'&').toUtf8();
    http.setHeader("Content-Type", "application/x-www-form-urlencoded");
    http.setHeader("Accept", "application/json");

    HttpReply reply;
    bool transferFailed = false;
    try {
        ProgressHandler noProgress; // named: no braced temporary inside co_await (see the README)
        reply = co_await transfer(m_network, std::move(http), std::move(noProgress));
    } catch (const TransferFailure&) {
        transferFailed = true;
    }
    if (transferFailed)
        throw AuthorizationError(AuthorizationError::Kind::Failed, u"network"_s);
    // A body that is not a JSON object gives an empty object here. A 400 with the error
    // "invalid_grant" therefore fails with that detail, while a 502 with an HTML page falls back
    // to "502".
    const QJsonObject object = QJsonDocument::fromJson(reply.body).object();
    if (reply.status < 200 || reply.status > 299) {
        const QString error = object.value("error"_L1).toString();
        qCInfo(lcIdentity) << "token exchange refused:" << reply.status << error;
        throw AuthorizationError(AuthorizationError::Kind::Failed, error.isEmpty() ? QString::number(reply.status) : error);
    }
    co_return object;
}

} // namespace marovelle
