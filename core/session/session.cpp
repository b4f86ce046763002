/*
 * Carries a user from an identity event to a working workspace and back out. start() listens to
 * the identity client, and each event runs authChanged(), which restores a snapshot or goes
 * through syncWithBackend() and select() to permissions, capabilities and a newly saved snapshot.
 * The sign-in methods only hand credentials to the identity client; the signed-in phase follows
 * from the listener. Two counters, m_authGeneration and m_selectGeneration, mark work as outdated:
 * a coroutine notes them before a wait and stops if they have moved after it. Leaving an account
 * ends in authChanged(false).
 */
#include "session.h"

#include "account/accountdeletion.h"
#include "account/accountendpoints.h"
#include "account/loginresponse.h"
#include "account/memberinfo.h"
#include "api/apiclient.h"
#include "calls/callenginecontrol.h"
#include "conversations/capabilityprobe.h"
#include "foundation/filelistcache.h"
#include "foundation/cancelledorfailed.h"
#include "foundation/clock.h"
#include "foundation/errorreporting.h"
#include "foundation/trimming.h"
#include "identity/applesigninnonce.h"
#include "identity/browserauthorization.h"
#include "identity/firebasetokenprovider.h"
#include "identity/googlesignin.h"
#include "identity/identityclient.h"
#include "identity/identityerror.h"
#include "monitoringuser.h"
#include "push/deviceendpoints.h"
#include "push/pushcoordinator.h"
#include "push/pushtokensource.h"
#include "sessionerror.h"
#include "sessionlogging.h"
#include "sessionsnapshot.h"

#include <QPointer>
#include <QSettings>
#include <QStringDecoder>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(lcSession, "marovelle.session")

namespace marovelle {

namespace {

const QString snapshotKey = u"session"_s;
// Lives in the preferences, which sign-out leaves alone, unlike the cache: the next sign-in can
// return to the same workspace.
const QString lastWorkspaceKey = u"lastWorkspaceId"_s;
// Fifteen minutes, handed to isStale(). A stale snapshot is still shown at once, but
// deferredStartup() then syncs again.
constexpr double snapshotFreshSeconds = 900;

} // namespace

// Keeps isBusy true for the lifetime of one sign-in attempt. Holds the session weakly: a coroutine unwound
// after the session is gone must not touch it.
class Session::BusyGuard {
public:
    explicit BusyGuard(Session* session) : m_session(session) { session->setBusy(true); }
    ~BusyGuard()
    {
        if (m_session)
            m_session->setBusy(false);
    }
    // A copy would bring a second destructor, which would lower the flag while the attempt still
    // runs.
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    QPointer<Session> m_session;
};

// Marks one sign-in attempt under way while it lives. A cancelled attempt unwinds after the next one may
// have begun: only the attempt still current ends the mark.
class Session::AttemptGuard {
public:
    AttemptGuard(Session* session, quint64 attempt) : m_session(session), m_attempt(attempt) {}
    ~AttemptGuard()
    {
        if (m_session && m_session->m_signInAttempt == m_attempt)
            m_session->setSigningIn(false);
    }
    AttemptGuard(const AttemptGuard&) = delete;
    AttemptGuard& operator=(const AttemptGuard&) = delete;

private:
    QPointer<Session> m_session;
    quint64 m_attempt;
};

Session::Session(SessionServices services, QObject* parent) : WorkspaceContext(parent), m_services(std::move(services))
{
    // These four are used later without a null test, unlike the identity client, push, the call
    // engine and monitoring, which may be missing.
    Q_ASSERT(m_services.network && m_services.cache && m_services.preferences && m_services.clock);
    m_tokens = std::make_shared<FirebaseTokenProvider>(m_services.identity);
    m_api = std::make_unique<APIClient>(m_services.apiURL, m_tokens, *m_services.network);
    m_api->setTimeLimitClock(m_services.requestClock);
    connect(&m_profile, &SessionProfile::changed, this, &Session::profileChanged);
    // The client calls this in the middle of a failing request: the reaction runs from the event loop.
    m_api->onUnauthorized(
        whileAlive(this, [this] { QMetaObject::invokeMethod(this, &Session::onUnauthorized, Qt::QueuedConnection); }));
    // A push source given explicitly wins; otherwise the coordinator fills the role, and signOut()
    // asks it for the device token.
    if (!m_services.push)
        m_services.push = m_services.pushCoordinator;
    installPushHandlers();
    m_accountDeletion = makeAccountDeletion();
    if (m_services.identity) {
        m_services.identity->setSessionNotKeptHandler(whileAlive(this, [this] { setNotice(sessionNotKeptText()); }));
    }
}

Session::~Session()
{
    // Opens that arrive after the session is gone wait in the coordinator again.
    m_pushRouter.uninstall();
}

QString Session::sessionNotKeptText()
{
    return u"Không lưu được phiên đăng nhập vì máy này không có kho khóa (keyring) của phiên làm việc đang chạy. "
           u"Lần mở ứng dụng sau, bạn sẽ cần đăng nhập lại."_s;
}

QString Session::notConfiguredText()
{
    return u"Chưa cấu hình Firebase: thiếu file GoogleService-Info.plist trong App/ (xem README)."_s;
}

// --- Start-up and auth changes ------------------------------------------------------------------------

void Session::start()
{
    // With no identity client no event will ever arrive, so the phase is settled here instead of
    // staying undecided.
    if (!m_services.identity) {
        setPhase(Phase::SignedOut);
        return;
    }
    // A second listener would have each event handled twice.
    if (m_listener)
        return;
    // The identity client outlives the session; each change is handled in the session's scope, which ends
    // the handling (at its next wait) when the session goes.
    m_listener = m_services.identity->addAuthStateListener(
        whileAlive(this, [this](const std::optional<IdentityUser>& user) {
            // Only yes or no is carried into the coroutine; authChanged() asks the identity client
            // for the current user when it needs one.
            const bool signedIn = user.has_value();
            m_scope.launch([this, signedIn]() -> QCoro::Task<> { co_await authChanged(signedIn); });
        }));
}

QCoro::Task<> Session::authChanged(bool signedIn)
{
    // Outdates handlings still waiting. If this call takes 4 and a sign-out raises the counter to
    // 5 during the sync, the check after the wait compares 4 with 5 and returns before the
    // signed-in phase is set.
    const quint64 generation = ++m_authGeneration;
    // Left set, the flag would make every later signOut() and onUnauthorized() return at once.
    m_isSigningOut = false;

    if (!signedIn) {
        qCInfo(lcSession) << "signed out";
        // A sign-in abandoned during its sync returns without lowering this flag, so it is lowered
        // here.
        setCompletingSignIn(false);
        reset();
        // Every way out of an account ends here (also an account revoked or deleted elsewhere): the call
        // engine must not keep the previous user's PBX account.
        resetCallEngine();
        // Empties the whole cache, not just the snapshot, so the next account finds nothing of
        // this one in it.
        m_services.cache->removeAll();
        // Comes last, so that whoever reacts to the phase finds the account's data already
        // emptied.
        setPhase(Phase::SignedOut);
        co_return;
    }

    const std::optional<SessionSnapshot> snapshot = m_services.cache->load<SessionSnapshot>(snapshotKey);
    const std::optional<IdentityUser> user =
        m_services.identity ? m_services.identity->currentUser() : std::nullopt;
    const std::optional<Workspace> restored = snapshot ? snapshot->workspace() : std::nullopt;
    // The snapshot counts only if it belongs to the user now signed in and still yields a
    // workspace; in any other case the sync below builds the state.
    if (snapshot && user && user->uid == snapshot->profile.id && restored) {
        // This path picks a workspace without select(), so it moves the selection counter itself.
        ++m_selectGeneration;
        setProfile(snapshot->profile);
        setWorkspaces(snapshot->workspaces);
        setWorkspace(restored);
        setPermissions(snapshot->permissionSet());
        m_capabilities.set(snapshot->hasAssistant, snapshot->hasMisa);
        // The client and the call engine are pointed at the workspace before the phase changes, so
        // screens that appear on SignedIn already ask for the right one.
        m_api->setWorkspace(restored->id);
        configureCallEngine(restored->id);
        setMonitoringUser(snapshot->profile.id, restored->id);
        const bool stale = snapshot->isStale(snapshotFreshSeconds, m_services.clock->now());
        qCInfo(lcSession) << "restored from the snapshot; stale:" << stale;
        setPhase(Phase::SignedIn);
        co_await deferredStartup(stale, generation);
        co_return;
    }

    // Here nothing can be shown before the sync ends. A sync that merely fails still leads to
    // SignedIn, with the load error set; only a refusal or a sign-out moves the generation and
    // stops it.
    setCompletingSignIn(true);
    co_await syncWithBackend();
    if (generation != m_authGeneration)
        co_return; // signed out (or refused) meanwhile: never show the signed-in screens
    setCompletingSignIn(false);
    setPhase(Phase::SignedIn);
    // False, because a sync has just been tried.
    co_await deferredStartup(false, generation);
}

QCoro::Task<> Session::deferredStartup(bool resync, quint64 generation)
{
    // The steps run one after another, and the generation is compared again between them, so that
    // an account left meanwhile gets no sync and no push set-up.
    co_await waitForInboxFirstLoad(5s);
    if (generation != m_authGeneration)
        co_return;
    if (resync) {
        co_await syncWithBackend();
        if (generation != m_authGeneration)
            co_return;
    }
    co_await setUpPush(generation);
    if (generation != m_authGeneration)
        co_return;
    co_await refreshCapabilities();
}

QCoro::Task<> Session::waitForInboxFirstLoad(std::chrono::milliseconds timeout)
{
    // Adds up sleeps rather than reading the time: 5 s in steps of 100 ms makes at most 50 rounds.
    // Running out is no error, and the caller simply carries on.
    std::chrono::milliseconds waited = 0ms;
    while (!m_inboxLoaded && waited < timeout) {
        co_await m_services.clock->sleep(100ms);
        waited += 100ms;
    }
}

QCoro::Task<> Session::syncWithBackend()
{
    const quint64 generation = m_authGeneration;
    setLoadError(std::nullopt);

    LoginResponse reply;
    // The handlers only note the outcome, because C++ does not allow co_await inside a catch block
    // and refuseLogin() has to be awaited.
    std::optional<QString> refusal;
    std::optional<QString> failure;
    try {
        reply = co_await accountapi::login(*m_api);
    } catch (const APIError& e) {
        // Forbidden is the service's decision about this account: it is not reported as an error
        // and leads to sign-out, whereas other failures leave the user signed in.
        if (e.isForbidden()) {
            refusal = e.message();
        } else {
            ErrorReporting::report(e, u"Session.syncWithBackend"_s);
            failure = e.message();
        }
    } catch (const std::exception& e) {
        // Must come before the report, or a sync ended by cancellation would be reported and shown
        // as a failure.
        rethrowIfCancelled();
        ErrorReporting::report(e, u"Session.syncWithBackend"_s);
        failure = describeException(e);
    }
    // The reply belongs to the account that was current at the call; after a change neither its
    // data nor its error may be applied.
    if (generation != m_authGeneration)
        co_return;
    if (refusal) {
        co_await refuseLogin(*refusal);
        co_return;
    }
    if (failure) {
        // With a workspace already in place, a failed repeat sync stays off the screen; the error
        // is for the case where there is nothing else to show.
        if (!m_workspace)
            setLoadError(failure);
        co_return;
    }

    setProfile(reply.user);
    // The workspace tag follows in select(). If the list is empty, the user stays named without
    // one.
    setMonitoringUser(reply.user.id, std::nullopt);
    setWorkspaces(reply.workspaces);
    // With "b" remembered and a list of a, b, c this picks b; if b is no longer listed it picks a.
    // An empty list selects nothing.
    const QString remembered = m_services.preferences->value(lastWorkspaceKey).toString();
    std::optional<Workspace> chosen;
    for (const Workspace& candidate : std::as_const(m_workspaces)) {
        if (!remembered.isEmpty() && candidate.id == remembered) {
            chosen = candidate;
            break;
        }
    }
    if (!chosen && !m_workspaces.isEmpty())
        chosen = m_workspaces.first();
    if (chosen) {
        co_await select(*chosen);
        if (generation != m_authGeneration)
            co_return;
    }
    // Needs the list set above to look the id up, and runs after the usual choice so that a
    // workspace asked for by a push has the last word.
    co_await applyPendingWorkspace();
}

QCoro::Task<> Session::refuseLogin(QString message)
{
    qCInfo(lcSession) << "login refused by the service";
    // This handling is over: whatever it was about to show must not appear.
    ++m_authGeneration;
    setLoginNotice(message);
    resetCallEngine();
    if (m_services.google)
        m_services.google->signOut();
    co_await signOutOfIdentity();
}

QCoro::Task<> Session::signOutOfIdentity()
{
    if (!m_services.identity)
        co_return;
    bool failed = false;
    try {
        // On success nothing more happens here: the clean-up is left to the listener's signed-out
        // event.
        co_await m_services.identity->signOut();
    } catch (const Error&) {
        failed = true;
    }
    if (failed) {
        // The identity client could not finish: sign out here all the same, so that nothing stays half
        // signed in and sign-out never stays stuck.
        qCWarning(lcSession) << "identity sign-out failed; signing out locally";
        co_await authChanged(false);
    }
}

QCoro::Task<> Session::select(Workspace workspace)
{
    const quint64 generation = m_authGeneration;
    // Of two quick choices only the later one applies its answer: if they take 7 and 8, the
    // members for 7 arrive, find 8 and are dropped.
    const quint64 selection = ++m_selectGeneration;
    // Must be worked out before setWorkspace() below, after which the ids would always be equal.
    const bool switching = !m_workspace || m_workspace->id != workspace.id;
    dropAssistants();

    setWorkspace(workspace);
    setMonitoringUser(profile() ? std::optional<QString>(profile()->id) : std::nullopt, workspace.id);
    m_services.preferences->setValue(lastWorkspaceKey, workspace.id);
    m_api->setWorkspace(workspace.id);
    configureCallEngine(workspace.id);
    if (switching) {
        // Another shop: nothing of the previous one's rights or features may apply while its own load.
        setPermissions(PermissionSet{});
        m_capabilities.clear();
    }
    // Permissions are computed for a profile. Without one there is nothing to wait for, so the
    // pending flag must not stay up.
    if (!profile()) {
        setPermissionsPending(false);
        co_return;
    }
    // Until they are read, no right is known to be missing either.
    if (switching)
        setPermissionsPending(true);

    // Stays unset if the call fails, which leaves the permissions alone; a list that arrives empty
    // is still computed.
    std::optional<QList<MemberInfo>> members;
    try {
        members = co_await accountapi::members(*m_api, workspace.id);
    } catch (const Error&) {
        // Dropped: the permissions stay as they are (none, after a switch).
    }
    // A sign-out moves the first counter, a newer choice the second. The pending flag is left as
    // it is, since reset() or the newer choice now looks after it.
    if (generation != m_authGeneration || selection != m_selectGeneration)
        co_return;
    if (members)
        setPermissions(PermissionSet::compute(workspace, *profile(), *members));
    setPermissionsPending(false);
    m_capabilities.clear();
    // Saved with the capabilities just cleared and a new sync time; the probe below saves again
    // once it has its answers.
    saveSnapshot(false);
    // Launched instead of awaited, so whoever waits for select() does not also wait for the probe.
    m_scope.launch([this]() -> QCoro::Task<> { co_await refreshCapabilities(); });
}

std::function<bool()> Session::stillCurrent(quint64 generation, std::optional<quint64> selection) const
{
    // The scope's state outlives the session: asked after the session is gone, the work no longer applies.
    return [this, scope = m_scope.token(), generation, selection] {
        // The scope has to be asked first: && stops there, so the counters are not read from a
        // session that is gone. Without a selection, a change of workspace does not end the work.
        return !scope->isCancelled() && generation == m_authGeneration
               && (!selection || *selection == m_selectGeneration);
    };
}

bool Session::capabilitiesKnown() const
{
    return m_capabilities.hasAssistant() && m_capabilities.hasMisa();
}

QCoro::Task<> Session::refreshCapabilities()
{
    // Takes both counters before the wait, so that answers for a workspace left meanwhile are not
    // saved under the new one.
    const std::function<bool()> current = stillCurrent(m_authGeneration, m_selectGeneration);
    co_await m_capabilities.refresh(m_services.capabilities, m_permissions.can(u"orders:view"), current);
    if (!current())
        co_return;
    saveSnapshot(true);
}

QCoro::Task<> Session::applyPendingWorkspace()
{
    const std::optional<QString> pending = m_pushRouter.pendingWorkspaceId();
    if (!pending || pending->isEmpty())
        co_return;
    std::optional<Workspace> found;
    for (const Workspace& candidate : std::as_const(m_workspaces)) {
        if (candidate.id == *pending) {
            found = candidate;
            break;
        }
    }
    // An id that is not in the list stays pending, so a later sync that brings the workspace can
    // still apply it.
    if (!found)
        co_return;
    // Cleared even if the workspace is already the current one; otherwise a later sync would jump
    // back to it after the user had moved on.
    m_pushRouter.clearPendingWorkspace();
    if (m_workspace && m_workspace->id == found->id)
        co_return;
    co_await select(*found);
}

void Session::saveSnapshot(bool keepSyncTime)
{
    if (!profile())
        return;
    QDateTime syncedAt = m_services.clock->now();
    // A probe renews the capabilities but not the rest, so the old time is kept if a snapshot is
    // stored. With a sync at 10:00 and a probe at 10:14, a start at 10:20 must see an age of 20
    // minutes, not 6.
    if (keepSyncTime) {
        if (const auto stored = m_services.cache->load<SessionSnapshot>(snapshotKey))
            syncedAt = stored->syncedAt;
    }
    const SessionSnapshot snapshot =
        SessionSnapshot::make(*profile(), m_workspaces, m_workspace ? std::optional<QString>(m_workspace->id) : std::nullopt,
                              m_permissions, syncedAt, m_capabilities.hasAssistant(),
                              m_capabilities.hasMisa());
    m_services.cache->save(snapshot, snapshotKey);
}

void Session::reset()
{
    // Outdates selections and probes still waiting. The phase and both notices are not touched by
    // this method, so a message set before the sign-out can still be read after it.
    ++m_selectGeneration;
    dropAssistants();
    m_capabilities.clear();
    setInboxLoaded(false);
    setProfile(std::nullopt);
    setWorkspaces({});
    setWorkspace(std::nullopt);
    setPermissions(PermissionSet{});
    setPermissionsPending(false);
    setLoadError(std::nullopt);
    m_api->setWorkspace(std::nullopt);
}

// --- Expired session and sign-out ---------------------------------------------------------------------

void Session::onUnauthorized()
{
    // Several requests may fail together, each queueing a call. The first one sets m_isSigningOut
    // through signOut(), and the rest stop here, so the notice is set once.
    if (m_phase != Phase::SignedIn || m_isSigningOut)
        return;
    setNotice(u"Phiên đăng nhập đã hết hạn, vui lòng đăng nhập lại."_s);
    signOut();
}

void Session::signOut()
{
    if (m_isSigningOut)
        return;
    m_isSigningOut = true;
    ++m_authGeneration; // whatever is still loading belongs to the account being left
    const std::optional<QString> token = m_services.push ? m_services.push->deviceToken() : std::nullopt;
    m_scope.launch([this, token]() -> QCoro::Task<> {
        if (token) {
            // Goes before the identity sign-out, because the API client takes its tokens from the
            // identity client. An error is dropped: a device that could not be unregistered must
            // not keep the user signed in.
            try {
                co_await pushapi::unregisterDevice(*m_api, *token);
            } catch (const Error&) {
            }
        }
        resetCallEngine();
        if (m_services.google)
            m_services.google->signOut();
        // Without an identity client no listener will report the sign-out, so its handling is
        // called directly.
        if (m_services.identity)
            co_await signOutOfIdentity();
        else
            co_await authChanged(false);
    });
}

void Session::resetCallEngine()
{
    if (m_services.callEngine)
        m_services.callEngine->reset();
}

void Session::configureCallEngine(const QString& workspaceId)
{
    if (m_services.callEngine)
        m_services.callEngine->configure(m_api.get(), workspaceId);
}

void Session::setMonitoringUser(std::optional<QString> id, std::optional<QString> workspaceId)
{
    if (m_services.monitoring)
        m_services.monitoring->setUser(std::move(id), std::move(workspaceId));
}

// --- Sign-in ------------------------------------------------------------------------------------------

QCoro::Task<> Session::signInWithEmail(QString email, QString password)
{
    if (!m_services.identity)
        throw SessionError(notConfiguredText());
    // Raised only after the configuration check, and lowered on return, error and cancellation
    // alike.
    BusyGuard busy(this);
    // Blanks around the e-mail are trimmed, but the password goes through as typed, since blanks
    // may belong to it.
    co_await m_services.identity->signIn(
        IdentityCredential::emailPassword(trimSpacesAndTabs(email), std::move(password)));
}

QCoro::Task<> Session::signInWithGoogle()
{
    if (!m_services.identity)
        throw SessionError(notConfiguredText());
    BusyGuard busy(this);
    const IdentityCredential credential = co_await googleCredential();
    co_await m_services.identity->signIn(credential);
}

QCoro::Task<IdentityCredential> Session::googleCredential()
{
    // The identity client is used untested here; signInWithGoogle() has checked it before calling.
    const std::optional<QString> clientId = m_services.identity->clientId();
    if (!clientId || clientId->isEmpty())
        throw SessionError(u"Thiếu CLIENT_ID trong GoogleService-Info.plist"_s);
    if (!m_services.google)
        throw SessionError(u"Không mở được cửa sổ đăng nhập"_s);
    m_services.google->setClientId(*clientId);
    GoogleSignInResult result;
    bool noBrowser = false;
    try {
        result = co_await m_services.google->signIn();
    } catch (const AuthorizationError& e) {
        // Only a missing browser is turned into the message below; other authorization errors pass
        // to the caller unchanged.
        if (e.kind() != AuthorizationError::Kind::BrowserUnavailable)
            throw;
        noBrowser = true;
    }
    if (noBrowser)
        throw SessionError(u"Không mở được cửa sổ đăng nhập"_s);
    if (!result.idToken)
        throw SessionError(u"Google không trả về token"_s);
    co_return IdentityCredential::google(*result.idToken, result.accessToken);
}

QCoro::Task<> Session::signInWithApple(AppleIDCredential credential, QString rawNonce)
{
    if (!m_services.identity)
        throw SessionError(notConfiguredText());
    if (!credential.identityToken)
        throw SessionError(u"Apple không trả về token đăng nhập"_s);
    // Stateless makes a sequence cut off at the end an error instead of a remainder kept for a
    // next call, so a truncated token is refused.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result becomes a QString, so hasError() says something only
    // after this line.
    const QString token = utf8(*credential.identityToken);
    if (utf8.hasError())
        throw SessionError(u"Apple không trả về token đăng nhập"_s);
    BusyGuard busy(this);
    bool providerDisabled = false;
    try {
        co_await m_services.identity->signIn(IdentityCredential::apple(token, rawNonce, credential.fullName));
    } catch (const IdentityError& e) {
        // Only a provider that is switched off gets its own wording, which points to the other
        // ways in; other identity errors keep theirs.
        if (e.code() != IdentityError::OperationNotAllowed)
            throw;
        providerDisabled = true;
    }
    if (providerDisabled)
        throw SessionError(u"Đăng nhập bằng Apple chưa được bật trên máy chủ. Vui lòng dùng Google hoặc email."_s);
}

void Session::clearLoginNotice()
{
    setLoginNotice(std::nullopt);
}

Session::LoginMethod Session::loginMethod() const
{
    const std::optional<IdentityUser> user = m_services.identity ? m_services.identity->currentUser() : std::nullopt;
    if (!user)
        return LoginMethod::Undetermined;
    // The order decides when several providers are linked: an account with both Google and
    // password counts as Google, and one with Apple among them as Apple.
    if (user->providerIds.contains(identityprovider::apple))
        return LoginMethod::Apple;
    if (user->providerIds.contains(identityprovider::google))
        return LoginMethod::Google;
    if (user->providerIds.contains(identityprovider::password))
        return LoginMethod::Password;
    return LoginMethod::Undetermined;
}

void Session::launchSignIn(std::function<QCoro::Task<>()> attempt)
{
    const quint64 current = ++m_signInAttempt;
    setSigningIn(true);
    m_signInScope->launch([this, attempt, current]() -> QCoro::Task<> {
        AttemptGuard running(this, current);
        std::optional<QString> shown;
        try {
            co_await attempt();
        } catch (const GoogleSignInError& e) {
            // Closing the window was the user's own choice, so it ends the attempt without a
            // message.
            if (e.code() != GoogleSignInError::Canceled)
                shown = e.message();
        } catch (const AppleAuthorizationError& e) {
            if (e.code() != AppleAuthorizationError::Canceled)
                shown = e.message();
        } catch (const Error& e) {
            shown = e.message();
        }
        // The guard is still alive here, so a handler of this signal finds the attempt still
        // marked as under way.
        if (shown)
            Q_EMIT signInFailed(*shown);
    });
}

void Session::cancelSignIn()
{
    if (!m_signingIn)
        return;
    // Its waits end with the cancellation, which nobody reports; the browser's listener closes with them.
    m_signInScope->cancel();
    // The next attempt needs a scope that is not cancelled, again tied to the session's own so
    // that it ends with the session.
    m_signInScope = std::make_unique<CancelScope>(m_scope.token());
    // If attempt 3 is cancelled, the counter goes to 4 and the next attempt takes 5. When 3
    // unwinds late, its guard finds another number and leaves the mark alone.
    ++m_signInAttempt;
    setSigningIn(false);
    setBusy(false);
}

void Session::startGoogleSignIn()
{
    clearLoginNotice();
    launchSignIn([this]() -> QCoro::Task<> { co_await signInWithGoogle(); });
}

void Session::startEmailSignIn(const QString& email, const QString& password)
{
    clearLoginNotice();
    launchSignIn([this, email, password]() -> QCoro::Task<> { co_await signInWithEmail(email, password); });
}

void Session::startAppleSignIn()
{
    launchSignIn([this]() -> QCoro::Task<> {
        if (!m_services.apple)
            throw SessionError(u"Không mở được cửa sổ đăng nhập"_s);
        // Apple receives only the hash, while the raw value goes to the identity client, which can
        // then tell that the token was issued for this attempt.
        const QString rawNonce = AppleSignInNonce::random(32);
        AppleIDCredential credential;
        bool noBrowser = false;
        try {
            credential = co_await m_services.apple->authorize(AppleSignInNonce::sha256(rawNonce));
        } catch (const AuthorizationError& e) {
            if (e.kind() != AuthorizationError::Kind::BrowserUnavailable)
                throw;
            noBrowser = true;
        }
        if (noBrowser)
            throw SessionError(u"Không mở được cửa sổ đăng nhập"_s);
        // The Google and e-mail starts clear the notice at once; here it stays until Apple has
        // answered, so an abandoned window leaves it readable.
        clearLoginNotice();
        co_await signInWithApple(credential, rawNonce);
    });
}

void Session::retrySync()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await syncWithBackend(); });
}

void Session::selectWorkspace(const QString& workspaceId)
{
    // An id that is not in the list is ignored. The match is copied into the coroutine, because
    // the list may be replaced while select() waits.
    for (const Workspace& candidate : std::as_const(m_workspaces)) {
        if (candidate.id == workspaceId) {
            m_scope.launch([this, candidate]() -> QCoro::Task<> { co_await select(candidate); });
            return;
        }
    }
}

void Session::dismissNotice()
{
    setNotice(std::nullopt);
}

QVariantList Session::workspaceList() const
{
    QVariantList list;
    for (const Workspace& workspace : m_workspaces)
        list.append(QVariant::fromValue(workspace));
    return list;
}

// --- Fields -------------------------------------------------------------------------------------------

namespace {
// The field is set before the signal, so handlers read the new value. An equal value emits
// nothing, which lets callers set fields freely without waking the screens.
template<typename T, typename Emit>
void assign(T& field, T value, Emit emitChanged)
{
    if (field == value)
        return;
    field = std::move(value);
    emitChanged();
}
} // namespace

void Session::setPhase(Phase phase) { assign(m_phase, phase, [this] { Q_EMIT phaseChanged(); }); }
void Session::setProfile(std::optional<Profile> profile)
{
    // Bypasses assign(): the profile object signals its own changes, which the constructor
    // connects to profileChanged.
    m_profile.set(std::move(profile));
}
void Session::setWorkspaces(QList<Workspace> workspaces)
{
    assign(m_workspaces, std::move(workspaces), [this] { Q_EMIT workspacesChanged(); });
}
void Session::setWorkspace(std::optional<Workspace> workspace)
{
    assign(m_workspace, std::move(workspace), [this] { Q_EMIT workspaceChanged(); });
}
void Session::setPermissions(PermissionSet permissions)
{
    assign(m_permissions, std::move(permissions), [this] { Q_EMIT permissionsChanged(); });
}
void Session::setLoadError(std::optional<QString> text)
{
    assign(m_loadError, std::move(text), [this] { Q_EMIT loadErrorChanged(); });
}
void Session::setLoginNotice(std::optional<QString> text)
{
    assign(m_loginNotice, std::move(text), [this] { Q_EMIT loginNoticeChanged(); });
}
void Session::setNotice(std::optional<QString> text)
{
    assign(m_notice, std::move(text), [this] { Q_EMIT noticeChanged(); });
}
void Session::setBusy(bool busy) { assign(m_isBusy, busy, [this] { Q_EMIT busyChanged(); }); }
void Session::setSigningIn(bool signingIn)
{
    assign(m_signingIn, signingIn, [this] { Q_EMIT signingInChanged(); });
}
void Session::setCompletingSignIn(bool completing)
{
    assign(m_completingSignIn, completing, [this] { Q_EMIT completingSignInChanged(); });
}
void Session::setPermissionsPending(bool pending)
{
    assign(m_permissionsPending, pending, [this] { Q_EMIT permissionsPendingChanged(); });
}
void Session::setInboxLoaded(bool loaded)
{
    // waitForInboxFirstLoad() polls this flag, and reset() lowers it so that the next account
    // waits for its own first load.
    assign(m_inboxLoaded, loaded, [this] { Q_EMIT inboxLoadedChanged(); });
}

} // namespace marovelle
