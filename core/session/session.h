#pragma once

#include "account/permissionset.h"
#include "account/profile.h"
#include "account/reauthmaterial.h"
#include "account/workspace.h"
#include "capabilityflags.h"
#include "sessionprofile.h"
#include "config/bundleinfo.h"
#include "conversations/assistantviewmodel.h"
#include "foundation/cancellation.h"
#include "foundation/worklauncher.h"
#include "identity/applesignin.h"
#include "identity/identitycredential.h"
#include "push/pushrouter.h"
#include "workspace/workspacecontext.h"

#include <QObject>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <map>
#include <memory>

class QNetworkAccessManager;
class QSettings;

namespace marovelle {

class AccountDeletion;
class AssistantService;
struct AccountDeletionSummary;
class APIClient;
class AuthTokenProvider;
class CallEngineControl;
class CapabilityProbe;
class Clock;
class FileListCache;
class GoogleSignIn;
class IdentityClient;
class MonitoringUser;
class PushCoordinator;
class PushTokenSource;

// What the session is built from. Pointers to later features (call engine, push coordinator, crash-report
// user, capability probe) may be null until those features exist; the session then skips their calls.
struct SessionServices {
    QNetworkAccessManager* network = nullptr;
    QUrl apiURL;
    IdentityClient* identity = nullptr; // null: the identity configuration is missing
    GoogleSignIn* google = nullptr;
    AppleSignIn* apple = nullptr;
    FileListCache* cache = nullptr;
    QSettings* preferences = nullptr;
    Clock* clock = nullptr;
    // The clock of the API client's request time limits; null is the wall clock (a test moves its own).
    Clock* requestClock = nullptr;
    CallEngineControl* callEngine = nullptr;
    PushTokenSource* push = nullptr;
    MonitoringUser* monitoring = nullptr;
    CapabilityProbe* capabilities = nullptr;
    // The push coordinator: the session installs its handlers on it and registers its device token. When
    // set, it is also the token source at sign-out if `push` is not.
    PushCoordinator* pushCoordinator = nullptr;
    // The version and identifier sent with the device registration.
    BundleInfo bundle = BundleInfo::current();
};

// The one signed-in state of the app, shared with every screen: the phase the root view shows, the user,
// the workspaces and the selected one, the permissions and capability flags there, one-shot notices, and the
// one API client. Lives on the GUI thread for the whole process.
//
// Overlapping work is never allowed to apply stale results: every auth change (and every sign-out) moves a
// generation, and every workspace selection another; a reply that comes back under an older generation is
// dropped, so a late login never shows signed-in screens after a sign-out and one workspace's permissions or
// flags never land in another.
//
// Features see it only as their WorkspaceContext. (The base is named with its namespace: QML's type
// registration reads the name as written.)
class Session : public marovelle::WorkspaceContext {
    Q_OBJECT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    // The signed-in member (id, email, name, photo); empty texts while signed out.
    Q_PROPERTY(marovelle::SessionProfile* profile READ profileObject CONSTANT)
    Q_PROPERTY(QVariantList workspaceList READ workspaceList NOTIFY workspacesChanged)
    Q_PROPERTY(QString workspaceId READ workspaceId NOTIFY workspaceChanged)
    Q_PROPERTY(QString workspaceName READ workspaceName NOTIFY workspaceChanged)
    Q_PROPERTY(QString loadError READ loadErrorText NOTIFY loadErrorChanged)
    Q_PROPERTY(QString loginNotice READ loginNoticeText NOTIFY loginNoticeChanged)
    Q_PROPERTY(QString notice READ noticeText NOTIFY noticeChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    // A sign-in attempt is under way, the wait for the browser included (Google and Apple); cancelSignIn()
    // ends it.
    Q_PROPERTY(bool signingIn READ isSigningIn NOTIFY signingInChanged)
    // The identity has a signed-in member (a remembered one at start, or one who just signed in) and the
    // session is completing the sign-in with the service (login, workspace, rights): the main view follows
    // unless the service refuses. The phase says nothing of it: it is still Loading, or SignedOut.
    Q_PROPERTY(bool completingSignIn READ isCompletingSignIn NOTIFY completingSignInChanged)
    Q_PROPERTY(marovelle::CapabilityFlags* capabilities READ capabilitiesObject CONSTANT)
    Q_PROPERTY(bool inboxLoaded READ inboxLoaded WRITE setInboxLoaded NOTIFY inboxLoadedChanged)
    Q_PROPERTY(bool identityConfigured READ identityConfigured CONSTANT)
    Q_PROPERTY(LoginMethod loginMethod READ loginMethod)
    // Where notifications lead: the pending opens, the inbox refresh tick and the push primer.
    Q_PROPERTY(marovelle::PushRouter* pushRouter READ pushRouterObject CONSTANT)

public:
    enum class Phase { Loading, SignedOut, SignedIn };
    Q_ENUM(Phase)
    enum class LoginMethod { Apple, Google, Password, Undetermined };
    Q_ENUM(LoginMethod)

    using ReauthMaterial = marovelle::ReauthMaterial;

    explicit Session(SessionServices services, QObject* parent = nullptr);
    ~Session() override;

    APIClient& api() const override { return *m_api; }
    // The clock of fixed waits that screens start (a manual one in tests).
    Clock& clock() const override { return *m_services.clock; }
    // The user's preferences the session was made with (private ones in tests).
    QSettings* preferences() const override { return m_services.preferences; }

    Phase phase() const { return m_phase; }
    const std::optional<Profile>& profile() const { return m_profile.value(); }
    SessionProfile* profileObject() { return &m_profile; }
    const QList<Workspace>& workspaces() const { return m_workspaces; }
    const std::optional<Workspace>& workspace() const override { return m_workspace; }
    const PermissionSet& permissions() const override { return m_permissions; }
    bool isSignedIn() const override { return m_phase == Phase::SignedIn; }
    const std::optional<QString>& loadError() const { return m_loadError; }
    const std::optional<QString>& loginNotice() const { return m_loginNotice; }
    const std::optional<QString>& notice() const { return m_notice; }
    bool isBusy() const { return m_isBusy; }
    bool isSigningIn() const { return m_signingIn; }
    bool isCompletingSignIn() const { return m_completingSignIn; }
    // The member's rights in a workspace just switched to are still being read (they are none meanwhile);
    // permissionsPendingChanged follows it.
    bool permissionsPending() const { return m_permissionsPending; }
    // The selected workspace's assistant and e-invoice flags.
    const CapabilityFlags& capabilities() const { return m_capabilities; }
    CapabilityFlags* capabilitiesObject() { return &m_capabilities; }
    bool inboxLoaded() const override { return m_inboxLoaded; }
    void setInboxLoaded(bool loaded) override;
    bool identityConfigured() const { return m_services.identity != nullptr; }
    LoginMethod loginMethod() const;

    // Registers the identity listener once per process; without identity configuration shows sign-in.
    Q_INVOKABLE void start();
    // The login endpoint, then the remembered (else the first) workspace. Never throws.
    QCoro::Task<> syncWithBackend();
    // Switches everything that depends on the workspace. Never throws.
    QCoro::Task<> select(Workspace workspace);
    // Whether the selected workspace has assistant and e-invoice channels. Never throws.
    QCoro::Task<> refreshCapabilities() override;
    bool capabilitiesKnown() const override;
    // Waits (in 0.1 s steps) until the inbox has loaded once, at most `timeout`.
    QCoro::Task<> waitForInboxFirstLoad(std::chrono::milliseconds timeout);

    // Each establishes the user at the identity service; the listener takes over from there. They throw
    // SessionError with the designed texts, or the identity and sign-in clients' own errors.
    QCoro::Task<> signInWithGoogle();
    QCoro::Task<> signInWithApple(AppleIDCredential credential, QString rawNonce);
    QCoro::Task<> signInWithEmail(QString email, QString password);
    Q_INVOKABLE void clearLoginNotice();
    // Leaves the account on this device; returns at once. A second call while one runs does nothing.
    Q_INVOKABLE void signOut();

    // For the screens: start the work and report a failure worth showing through signInFailed (the user's
    // own cancellations are not). The Apple one runs the authorization with a fresh nonce first.
    Q_INVOKABLE void startGoogleSignIn();
    Q_INVOKABLE void startAppleSignIn();
    Q_INVOKABLE void startEmailSignIn(const QString& email, const QString& password);
    // The member gives up the attempt under way (a browser that never opened or never came back): it ends
    // as if never begun, without a word.
    Q_INVOKABLE void cancelSignIn();
    Q_INVOKABLE void retrySync();
    Q_INVOKABLE void selectWorkspace(const QString& workspaceId);
    Q_INVOKABLE void dismissNotice();
    Q_INVOKABLE bool can(const QString& permission) const { return m_permissions.can(permission); }

    // The texts of the session's own sign-in failures.
    static QString notConfiguredText();
    // The notice of a sign-in that cannot outlive this run (no keyring).
    static QString sessionNotKeptText();

    // --- Services that keep the state fresh and that screens call (sessionservices.cpp) -----------------
    // The workspace list again, at most once per `minInterval` seconds; follows renames and removals.
    QCoro::Task<> refreshWorkspaces(double minInterval);
    // The user's permissions in the selected workspace again. Never throws.
    QCoro::Task<> refreshPermissions() override;
    // Registers this device's push token at the service (production environment). Never throws.
    QCoro::Task<> registerDevice(QString token);
    // Asks the service for a test notification; the outcome becomes the notice. Never throws.
    QCoro::Task<> sendTestPush();
    // Throws RenameError for a name refused here (without asking the service), or the service's error.
    QCoro::Task<> renameMe(QString name);
    // Runs work that must outlive the screen that started it; it ends with the session.
    void launch(std::function<QCoro::Task<>()> work) override;
    // The same, for models and forms that take a launcher: it starts nothing once the session is gone.
    WorkLauncher launcher() override;
    Q_INVOKABLE void startTestPush();

    // --- The AI assistant (sessionassistant.cpp) --------------------------------------------------------
    // The conversation's assistant thread, made on first use and kept (so that a question outlives the
    // sheet) until a workspace is selected or the session resets; dropping it cancels its question.
    Q_INVOKABLE marovelle::AssistantViewModel* assistantViewModel(const QString& conversationId);
    // How long one answer may take, in counted sleeps between polls.
    static constexpr std::chrono::seconds assistantMaxWait{780};

    // --- Notifications (sessionpush.cpp) ---------------------------------------------------------------
    PushRouter& pushRouter() override { return m_pushRouter; }
    const PushRouter& pushRouter() const { return m_pushRouter; }
    PushRouter* pushRouterObject() { return &m_pushRouter; }

    // --- Account deletion (sessionaccountdeletion.cpp, the flow in account/accountdeletion.h) ------------
    // Deletes the signed-in user's account for good and returns what the service did to the workspaces.
    // Throws AccountDeletionError with the designed texts, or the error of a lower layer unchanged.
    QCoro::Task<AccountDeletionSummary> deleteAccount(QString confirmEmail, ReauthMaterial reauth);
    // A fresh Sign in with Apple authorization that asks for nothing but the identity.
    QCoro::Task<AppleIDCredential> reauthorizeWithApple(QString hashedNonce);

    QString userId() const override { return m_profile.userId(); }
    QString email() const { return m_profile.email(); }
    // Read accessors for QML.
    QVariantList workspaceList() const;
    QString workspaceName() const { return m_workspace ? m_workspace->name : QString(); }
    QString loadErrorText() const { return m_loadError.value_or(QString()); }
    QString loginNoticeText() const { return m_loginNotice.value_or(QString()); }
    QString noticeText() const { return m_notice.value_or(QString()); }

Q_SIGNALS:
    void phaseChanged();
    // The profile's changed(), for C++ code that follows the session.
    void profileChanged();
    void workspacesChanged();
    void loadErrorChanged();
    void loginNoticeChanged();
    void noticeChanged();
    void busyChanged();
    void signingInChanged();
    void completingSignInChanged();
    void permissionsPendingChanged();
    void inboxLoadedChanged();
    void signInFailed(const QString& message);

private:
    class BusyGuard;
    class AttemptGuard;

    QCoro::Task<> authChanged(bool signedIn);
    QCoro::Task<> deferredStartup(bool resync, quint64 generation);
    QCoro::Task<> applyPendingWorkspace();
    QCoro::Task<IdentityCredential> googleCredential();
    // The refused login: the notice, then out of Google and the identity service without the full sign-out.
    QCoro::Task<> refuseLogin(QString message);
    QCoro::Task<> signOutOfIdentity();
    void onUnauthorized();
    void saveSnapshot(bool keepSyncTime);
    void reset();
    void resetCallEngine();
    void dropAssistants();
    void configureCallEngine(const QString& workspaceId);
    void setMonitoringUser(std::optional<QString> id, std::optional<QString> workspaceId);
    void launchSignIn(std::function<QCoro::Task<>()> attempt);
    // Whether work begun under the auth `generation` (and workspace `selection`) still applies. Work that
    // runs outside the session's scope may ask it after the session is gone (it then answers false).
    std::function<bool()> stillCurrent(quint64 generation, std::optional<quint64> selection) const;
    void installPushHandlers();
    std::unique_ptr<AccountDeletion> makeAccountDeletion();
    // Push permission, registration with the platform and with the service, behind the visible main view.
    QCoro::Task<> setUpPush(quint64 generation);

    void setPhase(Phase phase);
    void setProfile(std::optional<Profile> profile);
    void setWorkspaces(QList<Workspace> workspaces);
    void setWorkspace(std::optional<Workspace> workspace);
    void setPermissions(PermissionSet permissions);
    void setLoadError(std::optional<QString> text);
    void setLoginNotice(std::optional<QString> text);
    void setNotice(std::optional<QString> text);
    void setBusy(bool busy);
    void setSigningIn(bool signingIn);
    void setCompletingSignIn(bool completing);
    void setPermissionsPending(bool pending);

    SessionServices m_services;
    std::shared_ptr<AuthTokenProvider> m_tokens;
    std::unique_ptr<APIClient> m_api;
    std::unique_ptr<AccountDeletion> m_accountDeletion;
    std::unique_ptr<AssistantService> m_assistantService;
    std::map<QString, std::unique_ptr<AssistantViewModel>> m_assistants;

    Phase m_phase = Phase::Loading;
    SessionProfile m_profile;
    QList<Workspace> m_workspaces;
    std::optional<Workspace> m_workspace;
    PermissionSet m_permissions;
    std::optional<QString> m_loadError;
    std::optional<QString> m_loginNotice;
    std::optional<QString> m_notice;
    bool m_isBusy = false;
    bool m_signingIn = false;
    bool m_completingSignIn = false;
    quint64 m_signInAttempt = 0; // the attempt under way, or the last one
    bool m_permissionsPending = false;
    CapabilityFlags m_capabilities;
    PushRouter m_pushRouter{m_services.pushCoordinator};
    bool m_inboxLoaded = false;
    bool m_isSigningOut = false;
    std::optional<QDateTime> m_lastWorkspaceRefresh; // none: never, which no interval holds back
    std::optional<int> m_listener;

    quint64 m_authGeneration = 0;
    quint64 m_selectGeneration = 0;
    CancelScope m_scope;
    // The sign-in attempts, within the session's scope; made anew when one is cancelled.
    std::unique_ptr<CancelScope> m_signInScope = std::make_unique<CancelScope>(m_scope.token());
};

} // namespace marovelle
