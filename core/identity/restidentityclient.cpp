/*
 * Holds the signed-in user and the tokens in memory, keeps what the next start needs in the secret
 * store, and tells listeners when the user changes. A sign-in trades a credential for tokens,
 * looks up the account, adopts both, notifies and then persists; later requests get their ID token
 * from idToken(), which renews it when it is missing or nearly over. Signing in and forgetting the
 * user both raise m_generation. Work that waits on the network or the store remembers the
 * generation it began with and compares it afterwards, so that a late result does not land in
 * another session.
 */
#include "restidentityclient.h"

#include "api/httptransport.h"
#include "api/pathsegment.h"
#include "foundation/cancelledorfailed.h"
#include "foundation/clock.h"
#include "identityerror.h"
#include "identitylogging.h"
#include "secretstore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <map>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcIdentity, "marovelle.identity")

namespace marovelle {

namespace {

// An ID token is renewed this long before it runs out, so that a request never leaves with a dying token.
constexpr qint64 renewalMarginSeconds = 300;

// Lifetimes arrive as a number or as text: 1800 and "1800" both give 1800. A missing or unreadable
// value counts as one hour.
qint64 secondsOf(const QJsonValue& value)
{
    if (value.isDouble())
        return qint64(value.toDouble());
    bool ok = false;
    const qint64 seconds = value.toString().toLongLong(&ok);
    return ok ? seconds : 3600;
}

QString formValue(const QString& value)
{
    return api::queryComponent(value);
}

QByteArray jsonBody(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

RestIdentityClient::RestIdentityClient(IdentityConfig config, QNetworkAccessManager& network, SecretStore& secrets,
                                       Clock& clock, QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_network(network), m_secrets(secrets), m_clock(clock)
{
    // A constructor cannot wait, so the stored session is read in the background. Until that ends
    // m_restored is false and new listeners are queued in m_awaitingFirstCall.
    m_scope.launch([this]() -> QCoro::Task<> { co_await restore(); });
}

RestIdentityClient::~RestIdentityClient() = default;

QCoro::Task<> RestIdentityClient::restore()
{
    // A sign-in or sign-out can overtake the read from the store; the stored session is then the
    // older one and must not replace the newer state.
    const quint64 generation = m_generation;
    std::optional<QByteArray> stored;
    try {
        stored = co_await m_secrets.read(secretKey());
    } catch (const IdentityError&) {
        // No keyring: nobody is remembered.
    }
    if (stored && generation == m_generation) {
        const QJsonObject object = QJsonDocument::fromJson(*stored).object();
        const QString uid = object.value("uid"_L1).toString();
        const QString refreshToken = object.value("refreshToken"_L1).toString();
        // Both are needed to resume a session. Damaged JSON parses to an empty object and so ends
        // here as nobody signed in. The ID token is not stored, so the first idToken() call after
        // a restore refreshes.
        if (!uid.isEmpty() && !refreshToken.isEmpty()) {
            IdentityUser user{uid, std::nullopt, {}};
            if (object.value("email"_L1).isString())
                user.email = object.value("email"_L1).toString();
            for (const QJsonValue& provider : object.value("providers"_L1).toArray())
                user.providerIds.append(provider.toString());
            m_user = user;
            m_refreshToken = refreshToken;
        }
    }
    // Reached with or without a stored session, so waiting listeners get their first call either
    // way. If somebody signed in during the read, they receive that user.
    m_restored = true;
    for (int handle : std::exchange(m_awaitingFirstCall, {}))
        deliver(handle, m_user);
}

// Each listener gets a first call with the current state, even when nobody is signed in: queued at
// once after the restore, otherwise when the restore ends.
int RestIdentityClient::addAuthStateListener(Listener listener)
{
    const int handle = m_nextHandle++;
    m_listeners.insert(handle, std::move(listener));
    if (m_restored)
        deliver(handle, m_user);
    else
        m_awaitingFirstCall.append(handle);
    return handle;
}

// Also silences deliveries already queued, because deliver() looks the handle up again when its
// turn comes.
void RestIdentityClient::removeAuthStateListener(int handle)
{
    m_listeners.remove(handle);
    m_awaitingFirstCall.removeAll(handle);
}

void RestIdentityClient::deliver(int handle, const std::optional<IdentityUser>& user)
{
    // Always later, never from inside the call that changed the user: listeners start work of their own.
    QMetaObject::invokeMethod(
        this,
        [this, handle, user] {
            if (const auto it = m_listeners.constFind(handle); it != m_listeners.constEnd())
                (*it)(user);
        },
        Qt::QueuedConnection);
}

// Handles still waiting for their first call are skipped: restore() will give them the user of
// that moment, and they would otherwise hear of it twice.
void RestIdentityClient::notify()
{
    for (const int handle : m_listeners.keys()) {
        if (!m_awaitingFirstCall.contains(handle))
            deliver(handle, m_user);
    }
}

QUrl RestIdentityClient::endpoint(const QUrl& base, const QString& path) const
{
    QUrl url = base;
    QString basePath = url.path();
    // Paths passed in begin with a slash, so a base path of "/base/" and "/v1/token" join as
    // "/base/v1/token", without a double slash.
    if (basePath.endsWith(u'/'))
        basePath.chop(1);
    url.setPath(basePath + path);
    url.setQuery(u"key="_s + formValue(m_config.apiKey), QUrl::StrictMode);
    return url;
}

// Returns the JSON object of a 2xx reply. A failed transfer becomes NetworkError, another status
// becomes the error named by the reply, and a 2xx body that is not an object becomes
// InternalError. Other exceptions, such as a cancellation, pass through unchanged.
QCoro::Task<QJsonObject> RestIdentityClient::post(QUrl url, QByteArray body, QByteArray contentType)
{
    HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.timeoutSeconds = 20;
    request.timeLimitClock = m_timeLimitClock;
    request.body = std::move(body);
    request.setHeader("Content-Type", contentType);
    request.setHeader("Accept", "application/json");

    HttpReply reply;
    bool transferFailed = false;
    try {
        ProgressHandler noProgress; // named: no braced temporary inside co_await (see the README)
        reply = co_await transfer(m_network, std::move(request), std::move(noProgress));
    } catch (const TransferFailure&) {
        transferFailed = true;
    }
    if (transferFailed)
        throw IdentityError(IdentityError::NetworkError);

    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    if (reply.status < 200 || reply.status > 299) {
        // Each step yields an empty value when the body lacks it, so a refusal without readable
        // JSON reaches fromServer() with an empty message.
        const QString serverMessage = document.object().value("error"_L1).toObject().value("message"_L1).toString();
        const IdentityError error = IdentityError::fromServer(serverMessage);
        // Only the path is logged, because the query carries the API key.
        qCInfo(lcIdentity) << "identity service refused:" << url.path() << reply.status << error.code();
        throw error;
    }
    if (!document.isObject())
        throw IdentityError(IdentityError::InternalError);
    co_return document.object();
}

QCoro::Task<RestIdentityClient::Tokens> RestIdentityClient::exchange(IdentityCredential credential)
{
    QJsonObject reply;
    if (credential.kind == IdentityCredential::Kind::Password) {
        const QJsonObject body{{"email"_L1, credential.email},
                               {"password"_L1, credential.password},
                               {"returnSecureToken"_L1, true}};
        reply = co_await post(endpoint(m_config.identityURL, u"/v1/accounts:signInWithPassword"_s), jsonBody(body),
                              "application/json");
    } else {
        // The provider's tokens travel as a form-encoded string inside the JSON body, so each
        // value is encoded before it is joined; a raw "&" or "=" in one would split the form.
        QString postBody = u"id_token="_s + formValue(credential.idToken);
        if (credential.kind == IdentityCredential::Kind::Google) {
            postBody += u"&access_token="_s + formValue(credential.accessToken) + u"&providerId=google.com"_s;
        } else {
            postBody += u"&nonce="_s + formValue(credential.rawNonce) + u"&providerId=apple.com"_s;
        }
        const QJsonObject body{{"postBody"_L1, postBody},
                               {"requestUri"_L1, u"http://localhost"_s},
                               {"returnIdpCredential"_L1, true},
                               {"returnSecureToken"_L1, true}};
        reply = co_await post(endpoint(m_config.identityURL, u"/v1/accounts:signInWithIdp"_s), jsonBody(body),
                              "application/json");
    }
    Tokens tokens;
    tokens.uid = reply.value("localId"_L1).toString();
    if (reply.value("email"_L1).isString())
        tokens.email = reply.value("email"_L1).toString();
    tokens.idToken = reply.value("idToken"_L1).toString();
    tokens.refreshToken = reply.value("refreshToken"_L1).toString();
    tokens.expiresIn = secondsOf(reply.value("expiresIn"_L1));
    // The email may be missing, but a session cannot be held without these three.
    if (tokens.uid.isEmpty() || tokens.idToken.isEmpty() || tokens.refreshToken.isEmpty())
        throw IdentityError(IdentityError::InternalError);
    co_return tokens;
}

QCoro::Task<IdentityUser> RestIdentityClient::lookup(QString idToken)
{
    const QJsonObject body{{"idToken"_L1, idToken}};
    const QJsonObject reply =
        co_await post(endpoint(m_config.identityURL, u"/v1/accounts:lookup"_s), jsonBody(body), "application/json");
    // With no account in the reply, at(0) gives an undefined value and the uid stays empty, which
    // is reported as UserNotFound.
    const QJsonObject account = reply.value("users"_L1).toArray().at(0).toObject();
    IdentityUser user;
    user.uid = account.value("localId"_L1).toString();
    if (user.uid.isEmpty())
        throw IdentityError(IdentityError::UserNotFound);
    if (account.value("email"_L1).isString())
        user.email = account.value("email"_L1).toString();
    for (const QJsonValue& provider : account.value("providerUserInfo"_L1).toArray())
        user.providerIds.append(provider.toObject().value("providerId"_L1).toString());
    co_return user;
}

// Sets user and tokens together without a wait in between, so no other work sees one user's token
// beside another's uid. The lifetime becomes a point in time on the client's own clock. The caller
// raises the generation, notifies and persists.
void RestIdentityClient::adopt(const IdentityUser& user, const Tokens& tokens)
{
    m_user = user;
    m_refreshToken = tokens.refreshToken;
    m_idToken = tokens.idToken;
    m_idTokenExpiry = m_clock.now().addSecs(tokens.expiresIn);
}

// Writes the current user, provided the session is still the one the caller worked for; after a
// sign-out or another sign-in it does nothing. An IdentityError from the store is not passed on.
QCoro::Task<> RestIdentityClient::persist(quint64 generation)
{
    if (!m_user || generation != m_generation)
        co_return;
    QJsonArray providers;
    for (const QString& provider : m_user->providerIds)
        providers.append(provider);
    QJsonObject object{{"uid"_L1, m_user->uid}, {"refreshToken"_L1, m_refreshToken}, {"providers"_L1, providers}};
    if (m_user->email)
        object.insert("email"_L1, *m_user->email);
    try {
        co_await m_secrets.write(secretKey(), jsonBody(object));
    } catch (const IdentityError&) {
        // Signed in all the same; only the next start will ask again.
        qCWarning(lcIdentity) << "the session could not be kept in the keyring";
        // The flag is set by the first failure, and while it is set further failures do not call
        // back again.
        if (!std::exchange(m_toldNotKept, true) && m_onNotKept)
            m_onNotKept();
    }
}

QCoro::Task<IdentityUser> RestIdentityClient::signIn(IdentityCredential credential)
{
    // Nothing in the client changes until both requests have succeeded, so a failed sign-in leaves
    // the previous user in place.
    const Tokens tokens = co_await exchange(std::move(credential));
    IdentityUser user = co_await lookup(tokens.idToken);
    if (!user.email)
        user.email = tokens.email;
    // Raised before the new user is adopted, so that a refresh or a write still under way for the
    // previous session finds itself outdated.
    ++m_generation;
    const quint64 generation = m_generation;
    adopt(user, tokens);
    // Comes before the write, so listeners need not wait for the keyring.
    notify();
    co_await persist(generation);
    co_return user;
}

// Every caller that finds the ID token too old joins the one refresh in flight: the loops of a window all
// notice the expiry at once, and each asking on its own would mean as many refreshes and keyring writes.
struct RestIdentityClient::Refresh {
    // The session this refresh was started for. A caller from a later session starts its own
    // instead of joining.
    quint64 generation = 0;
    bool finished = false;
    QString token;
    // When set, every waiter throws it and the token is not used.
    std::exception_ptr error;
    int nextWaiter = 0;
    // Keyed by number so that a cancelled caller can take out its own entry and leave the others
    // waiting.
    std::map<int, Suspension::Completion> waiters;

    void finish()
    {
        // Set before anyone is woken, so a caller arriving now does not wait for a wake-up that
        // has passed. The map is emptied first too, so a woken caller that touches it does not
        // disturb the loop.
        finished = true;
        for (auto& [id, done] : std::exchange(waiters, {}))
            done();
    }
};

QCoro::Task<QString> RestIdentityClient::idToken(bool forceRefresh)
{
    if (!m_user)
        throw IdentityError(IdentityError::UserNotFound);
    // With 301 seconds left the token is reused, with 300 it is renewed; a token issued for 3600
    // seconds therefore serves for just under 3300.
    if (!forceRefresh && !m_idToken.isEmpty() && m_clock.now().secsTo(m_idTokenExpiry) > renewalMarginSeconds)
        co_return QString(m_idToken); // a copy: QCoro 0.8 moves from a returned lvalue

    // A forced refresh joins one in flight too: that one is issuing a newer token than the refused one.
    std::shared_ptr<Refresh> refresh = m_refresh;
    if (!refresh || refresh->generation != m_generation) {
        refresh = std::make_shared<Refresh>();
        refresh->generation = m_generation;
        // Stored before the launch: if the work ended at once, storing it afterwards would leave a
        // finished refresh for later callers to join.
        m_refresh = refresh;
        // The refresh belongs to the client, not to the caller that happened to start it: a caller that goes
        // away stops waiting, the others still get their token.
        m_refreshes.launch([this, refresh]() -> QCoro::Task<> {
            try {
                refresh->token = co_await refreshIdToken();
            } catch (...) {
                // Kept for the waiters, who rethrow it themselves; a failed refresh does not end
                // the launched work with an exception unless it is a cancellation.
                refresh->error = std::current_exception();
                if (isCancellation(refresh->error)) {
                    // The client itself is going away: wake the waiters with the cancellation, touch nothing else.
                    refresh->finish();
                    throw;
                }
            }
            // A newer session may have put its own refresh here meanwhile, and that one must stay.
            // Clearing comes before the wake-up, so a woken caller that asks again starts a new
            // refresh.
            if (m_refresh == refresh)
                m_refresh.reset();
            refresh->finish();
        });
    }
    if (!refresh->finished) {
        // The number is known only once the wait begins, so both functions share it. Numbers start
        // at 0, so erasing -1 removes nobody.
        auto waiterId = std::make_shared<int>(-1);
        Suspension joined(
            [refresh, waiterId](Suspension::Completion done) {
                *waiterId = refresh->nextWaiter++;
                refresh->waiters.emplace(*waiterId, std::move(done));
            },
            [refresh, waiterId] { refresh->waiters.erase(*waiterId); });
        co_await joined;
    }
    // From here on only the shared state: the client may be gone when the refresh was cancelled with it.
    if (refresh->error)
        std::rethrow_exception(refresh->error);
    co_return QString(refresh->token);
}

// Trades the refresh token for a new ID token. Called from the shared refresh in idToken(), which
// keeps callers of one session from spending the same refresh token side by side.
QCoro::Task<QString> RestIdentityClient::refreshIdToken()
{
    const quint64 generation = m_generation;
    if (!m_user)
        throw IdentityError(IdentityError::UserNotFound);
    const QString uid = m_user->uid;
    const QByteArray form =
        (u"grant_type=refresh_token&refresh_token="_s + formValue(m_refreshToken)).toUtf8();
    // Held back until the generation has been compared: a refusal of the previous user's token
    // must not sign out the new one.
    std::optional<IdentityError> refused;
    QJsonObject reply;
    try {
        reply = co_await post(endpoint(m_config.secureTokenURL, u"/v1/token"_s), form,
                              "application/x-www-form-urlencoded");
    } catch (const IdentityError& e) {
        refused = e;
    }
    if (generation != m_generation)
        throw IdentityError(IdentityError::InvalidUserToken); // the user changed meanwhile
    if (refused) {
        // Only errors that end the session forget the user. A NetworkError (17020) leaves the user
        // signed in for a later try, a UserTokenExpired (17021) does not.
        if (refused->endsSession()) {
            qCInfo(lcIdentity) << "stored session no longer accepted, signing out:" << refused->code();
            forgetUser();
            try {
                // A failure of the store is swallowed here so that the caller receives the
                // service's refusal instead.
                co_await removeStoredSession();
            } catch (const IdentityError&) {
            }
        }
        throw *refused;
    }
    const QString newToken = reply.value("id_token"_L1).toString();
    // A token for another uid is rejected before anything is changed.
    if (newToken.isEmpty() || reply.value("user_id"_L1).toString() != uid)
        throw IdentityError(IdentityError::InvalidUserToken);
    m_idToken = newToken;
    m_idTokenExpiry = m_clock.now().addSecs(secondsOf(reply.value("expires_in"_L1)));
    const QString rotated = reply.value("refresh_token"_L1).toString();
    // The store is written only when the service handed out a different refresh token; the ID
    // token alone is not worth a write, as it is not stored.
    if (!rotated.isEmpty() && rotated != m_refreshToken) {
        m_refreshToken = rotated;
        co_await persist(generation);
    }
    co_return QString(m_idToken); // a copy: QCoro 0.8 moves from a returned lvalue
}

// Confirms that the credential belongs to the current user and takes over its fresh tokens. The
// user stays the same, so unlike signIn() it neither raises the generation nor notifies.
QCoro::Task<> RestIdentityClient::reauthenticate(IdentityCredential credential)
{
    if (!m_user)
        throw IdentityError(IdentityError::UserNotFound);
    const quint64 generation = m_generation;
    const QString uid = m_user->uid;
    const Tokens tokens = co_await exchange(std::move(credential));
    if (tokens.uid != uid)
        throw IdentityError(IdentityError::UserMismatch);
    // The user may have signed out during the exchange; the new tokens must not bring the session
    // back.
    if (generation != m_generation || !m_user)
        throw IdentityError(IdentityError::UserNotFound);
    m_refreshToken = tokens.refreshToken;
    m_idToken = tokens.idToken;
    m_idTokenExpiry = m_clock.now().addSecs(tokens.expiresIn);
    co_await persist(generation);
}

QCoro::Task<> RestIdentityClient::deleteUser()
{
    const quint64 generation = m_generation;
    const QString token = co_await idToken(false);
    // Getting the token can take a network round trip. If the user changed during it, the deletion
    // must not go on to the new user's account.
    if (generation != m_generation)
        throw IdentityError(IdentityError::UserNotFound);
    const QJsonObject body{{"idToken"_L1, token}};
    co_await post(endpoint(m_config.identityURL, u"/v1/accounts:delete"_s), jsonBody(body), "application/json");
    // The account is gone at the service by now. The local session is cleared only if it is still
    // that user's, and a store failure is not reported, since the deletion itself succeeded.
    if (generation == m_generation) {
        forgetUser();
        try {
            co_await removeStoredSession();
        } catch (const IdentityError&) {
        }
    }
}

// Needs a signed-in user, because idToken() throws UserNotFound otherwise; call it before
// deleteUser() or signOut().
QCoro::Task<> RestIdentityClient::revokeAppleAuthorizationCode(QString code)
{
    const QString token = co_await idToken(false);
    const QJsonObject body{{"providerId"_L1, u"apple.com"_s},
                           {"tokenType"_L1, u"CODE"_s},
                           {"token"_L1, code},
                           {"idToken"_L1, token}};
    co_await post(endpoint(m_config.identityURL, u"/v2/accounts:revokeToken"_s), jsonBody(body), "application/json");
}

QCoro::Task<> RestIdentityClient::signOut()
{
    // Memory is cleared before the store is touched, so the user is signed out even when the
    // removal fails. That failure reaches the caller, unlike in deleteUser().
    forgetUser();
    co_await removeStoredSession();
}

// Clears the session in memory only; the stored copy is left to removeStoredSession(), which
// callers run afterwards.
void RestIdentityClient::forgetUser()
{
    ++m_generation;
    m_user.reset();
    m_refreshToken.clear();
    m_idToken.clear();
    m_idTokenExpiry = {};
    notify(); // also when nobody was signed in: whoever asked to sign out waits for this
}

QCoro::Task<> RestIdentityClient::removeStoredSession()
{
    co_await m_secrets.remove(secretKey());
}

} // namespace marovelle
