/*
 * Builds sessions over fake services for tests of the shell, and fills the engine's slots that the
 * screens read: the session, the main view's factories and the push coordinator. classBegin()
 * connects to the engine, then make() or makeDemo() builds a new session and restores the typical
 * replies. After that a test scripts logins, permissions and conversations, signs in and selects a
 * workspace. The sign-in providers are scripted, and so are the shell's counters unless makeDemo()
 * puts the API-backed factories in. signIn() and select() run the event loop until they are done
 * or give up.
 */
#include "shellharness.h"
#include "harnessinternalchat.h"
#include "nobuspush.h"

#include "engine/engineservices.h"
#include "calls/callsshellmodel.h"
#include "conversations/unreadfeedshellmodel.h"
#include "fakes/demo/demochatstore.h"
#include "fakes/demo/demoseed.h"
#include "internalchat/internalchatlistshellmodel.h"
#include "invoices/misacapabilityprobe.h"
#include "push/desktopnotifications.h"
#include "push/platformpushcoordinator.h"
#include "conversations/apicapabilityprobe.h"
#include "conversations/apichatservice.h"
#include "conversations/unreadfeedviewmodel.h"
#include "fakes/conversationreplies.h"
#include "fakes/corereplies.h"
#include "foundation/cancellation.h"
#include "foundation/clock.h"
#include "foundation/shellmodel.h"
#include "identity/applesignin.h"
#include "identity/googlesignin.h"
#include "identity/restidentityclient.h"
#include "foundation/filelistcache.h"
#include "session/session.h"
#include "ui/mainviewservices.h"
#include "shell/sidebarpreferences.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using namespace marovelle;
using fakes::FakeReply;

namespace {
// Shared by both providers, so a test looks for the same text whichever one failed.
const QString failureText = u"Lỗi đăng nhập thử nghiệm"_s;
}

// A Google sign-in that never succeeds: "fail" throws an error with failureText, other values end
// as a cancellation. "hold" waits first, and `behaviour` is read again afterwards, so setting
// "fail" during the wait makes the held attempt fail once it is released.
class ScriptedGoogle final : public GoogleSignIn {
public:
    QString behaviour = u"cancel"_s;
    std::function<void()> release;
    int asked = 0;

    void setClientId(QString) override {}
    void signOut() override {}
    QCoro::Task<GoogleSignInResult> signIn() override
    {
        // Counted before any wait, so a held attempt already shows in asked() while it is pending.
        ++asked;
        if (behaviour == "hold"_L1) {
            Suspension held([this](Suspension::Completion done) { release = done; }, {});
            co_await held;
        }
        if (behaviour == "fail"_L1)
            throw GoogleSignInError(GoogleSignInError::Unknown, failureText);
        throw GoogleSignInError(GoogleSignInError::Canceled, u"canceled"_s);
    }
};

// Works like ScriptedGoogle, except that a held request drops its completion:
// ShellHarness::release() has no effect on it.
class ScriptedApple final : public AppleSignIn {
public:
    QString behaviour = u"cancel"_s;
    int asked = 0;
    QCoro::Task<AppleIDCredential> authorize(QString) override
    {
        ++asked;
        if (behaviour == "hold"_L1) {
            Suspension held([](Suspension::Completion) {}, {});
            co_await held;
        }
        if (behaviour == "fail"_L1)
            throw AppleAuthorizationError(AppleAuthorizationError::Failed, failureText);
        throw AppleAuthorizationError(AppleAuthorizationError::Canceled, u"canceled"_s);
        co_return AppleIDCredential{};
    }
};

namespace {
// A shell model with no data source behind it: reload() finishes at once and the count changes
// only through setCount(), so the test alone decides what the shell shows.
class HarnessModel final : public ShellModel {
public:
    QCoro::Task<> reload() override { co_return; }
    int count() const override { return m_count; }
    QObject* viewModel() override { return this; }
    void setCount(int count)
    {
        m_count = count;
        // Emitted even when the count stays the same.
        Q_EMIT countChanged();
    }

private:
    int m_count = 0;
};
} // namespace

// One factory for all three kinds of model, kept apart by the keys "feed", "internal" and "calls".
// The caller owns the models; the factory only watches them.
class HarnessModels final : public UnreadFeedFactory, public InternalChatListFactory, public CallListFactory {
public:
    std::shared_ptr<ShellModel> makeUnreadFeed(APIClient*) override { return make(u"feed"_s); }
    std::shared_ptr<ShellModel> makeInternalChatList(APIClient*, ListCache*, QString) override
    {
        return make(u"internal"_s);
    }
    std::shared_ptr<ShellModel> makeCallList(APIClient*) override { return make(u"calls"_s); }

    // The newest model of each kind. A second one of a kind replaces the first here, so setCount()
    // reaches only the newest. Being weak, the entry does not keep alive a model that its user has
    // let go.
    QHash<QString, std::weak_ptr<HarnessModel>> latest;

private:
    std::shared_ptr<ShellModel> make(const QString& kind)
    {
        auto model = std::make_shared<HarnessModel>();
        latest.insert(kind, model);
        return model;
    }
};

// Sets up only what is kept across sessions. No session exists until make() or makeDemo() is
// called, and session() is null until then.
ShellHarness::ShellHarness(QObject* parent)
    : QObject(parent)
    , m_google(std::make_unique<ScriptedGoogle>())
    , m_apple(std::make_unique<ScriptedApple>())
    , m_models(std::make_unique<HarnessModels>())
{
    m_service.start();
    m_cache = std::make_unique<FileListCache>(m_folder.path() + u"/caches/Marovelle"_s);
    m_preferences = std::make_unique<QSettings>(m_folder.path() + u"/prefs.ini"_s, QSettings::IniFormat);
    m_sidebar = std::make_unique<SidebarPreferences>(m_preferences.get());
}

// QML calls this after creating the object and before setting its properties. The constructor
// would be too early to look up the engine, as the object has no QML context there.
void ShellHarness::classBegin()
{
    // The main views that the test's screens make take these services from the engine.
    m_engineServices = EngineServices::of(this);
    useModels(false);
}

void ShellHarness::useModels(bool demo)
{
    if (!m_engineServices)
        return;
    MainViewServices services;
    services.cache = m_cache.get();
    // A hub from an earlier test may still exist, so the flag, not the pointer, decides whether
    // the views get it.
    services.realtime = m_usesHub ? m_hub.get() : nullptr;
    // These factories are null until makeDemo() has made them.
    if (demo) {
        services.unreadFeed = m_demoFeed.get();
        services.internalChatList = m_demoInternalChats.get();
        services.callList = m_demoCalls.get();
    } else {
        services.unreadFeed = m_models.get();
        services.internalChatList = m_models.get();
        services.callList = m_models.get();
    }
    // The slots are replaced together, so nothing is left over from the other set. They hold plain
    // pointers to objects the harness owns, so this has to run again when a factory is replaced.
    m_engineServices->mainView = services;
}

// Begins with makeSession(), which puts the typical replies back, so that the demo's routes lie
// over them. That call also puts the scripted factories into the engine's slots, so no slot points
// to the old feed factory when it is replaced below.
void ShellHarness::makeDemo()
{
    // The demo shop has a MISA channel, which the session finds as the app's does.
    makeSession(true, true);
    m_demoChats = fakes::DemoSeed::install(m_service, m_identity);
    // The demo's login and account; the harness signs in with its own password.
    m_identity.addPasswordAccount(fakes::CoreReplies::userId(), email(), password());
    // A coordinator that the engine already has is kept, including one from an earlier makeDemo().
    if (m_engineServices && !m_engineServices->push) {
        m_push = std::make_unique<NoBusPush>(m_folder.path() + u"/push.ini"_s);
        m_engineServices->push = &m_push->coordinator;
    }
    // The badge leaves out the chat on screen, which the engine's push coordinator knows.
    m_demoFeed = std::make_unique<APIUnreadFeedFactory>(m_engineServices ? m_engineServices->push : nullptr);
    // These two take no arguments and are kept across calls, unlike the feed factory, which is
    // built around the engine's current push coordinator.
    if (!m_demoInternalChats) {
        m_demoInternalChats = std::make_unique<APIInternalChatListFactory>();
        m_demoCalls = std::make_unique<APICallListFactory>();
    }
    useModels(true);
}

QString ShellHarness::demoCustomerWrites()
{
    return m_demoChats ? m_demoChats->customerWrites() : QString();
}

// Empties the engine's slots first, then destroys each session before the identity client it
// points to, and the feed factory before the push coordinator it was given.
ShellHarness::~ShellHarness()
{
    if (m_engineServices) {
        m_engineServices->mainView = MainViewServices{};
        // The slot may hold either one: the current session, or an older one that makeSession()
        // has set aside.
        if (m_engineServices->session == m_singleton.get() || m_engineServices->session == m_session.get())
            m_engineServices->session = nullptr;
        if (m_push && m_engineServices->push == &m_push->coordinator)
            m_engineServices->push = nullptr;
    }
    m_session.reset();
    m_identityClient.reset();
    m_singleton.reset();
    m_singletonIdentity.reset();
    m_demoFeed.reset();
    m_push.reset();
    QCoreApplication::processEvents(); // calls still waiting on the bus end here
}

QObject* ShellHarness::session() const
{
    return m_session.get();
}

QObject* ShellHarness::sidebarPreferences() const
{
    return m_sidebar.get();
}

void ShellHarness::make(bool configured)
{
    makeSession(configured, false);
}

// Replaces the session and undoes what an earlier test may have scripted or stored. `findsMisa`
// picks the probe that tells the session its capabilities.
void ShellHarness::makeSession(bool configured, bool findsMisa)
{
    // The feed runs over the old session's API client, so it has to go first.
    m_feed.reset();
    // A session in the engine's slot is set aside instead of destroyed, because QML keeps a
    // singleton's object for as long as the engine lives. The slot goes on pointing to it, so
    // later sessions fail this test and are simply destroyed.
    if (m_session && m_engineServices && m_engineServices->session == m_session.get()) {
        m_singleton = std::move(m_session);
        m_singletonIdentity = std::move(m_identityClient);
    }
    m_session.reset();
    m_identityClient.reset();
    // With the secrets, the cache and the last workspace gone, the new session finds nothing of
    // the previous one to resume.
    m_keyring.entries.clear();
    m_cache->removeAll();
    m_preferences->remove(u"lastWorkspaceId"_s);
    // Has to come before useModels(), which reads the flag.
    m_usesHub = false;
    useModels(false);
    // Later routes win: this puts back the typical replies over whatever the last test scripted.
    fakes::CoreReplies::install(m_service);
    fakes::ConversationReplies::install(m_service);
    setWorkspaces({fakes::CoreReplies::ownedWorkspaceId(), u"Tiệm Bánh Lan"_s, fakes::CoreReplies::teamWorkspaceId(),
                   u"Cửa hàng Phố Huế"_s});
    m_identity.addPasswordAccount(fakes::CoreReplies::userId(), email(), password());
    m_google->behaviour = u"cancel"_s;
    m_apple->behaviour = u"cancel"_s;
    m_google->asked = 0;
    m_apple->asked = 0;

    SessionServices services;
    services.network = &m_network;
    services.apiURL = m_service.baseUrl();
    // Otherwise the session gets neither an identity client nor sign-in providers.
    if (configured) {
        m_identityClient = std::make_unique<RestIdentityClient>(m_identity.config(), m_network, m_keyring,
                                                                Clock::system());
        services.identity = m_identityClient.get();
        services.google = m_google.get();
        services.apple = m_apple.get();
    }
    services.cache = m_cache.get();
    services.preferences = m_preferences.get();
    services.clock = &Clock::system();
    // The probe must exist before the session, yet needs the session's API client. The shared
    // pointer closes the circle: it is null now and filled in once the session is made, so
    // `client` must not be called before that.
    auto made = std::make_shared<Session*>(nullptr);
    const auto client = [made]() -> APIClient& { return (*made)->api(); };
    if (findsMisa)
        m_probes.push_back(std::make_unique<MisaCapabilityProbe>(client));
    else
        m_probes.push_back(std::make_unique<APICapabilityProbe>(client));
    // Old probes stay in the list, because a session set aside in m_singleton still points to its
    // own.
    services.capabilities = m_probes.back().get();
    m_session = std::make_unique<Session>(services);
    *made = m_session.get();
    // Only an empty slot is filled, so the first session stays the singleton; later ones are
    // reached through session().
    if (m_engineServices && !m_engineServices->session)
        m_engineServices->session = m_session.get();
    // Comes last, so that a listener reading session() gets the finished one.
    Q_EMIT sessionChanged();
}

bool ShellHarness::signIn()
{
    if (!m_session)
        return false;
    m_session->start();
    m_session->startEmailSignIn(email(), password());
    // The attempt is over once the session shows its signed-in state (it has chosen a workspace by then,
    // if there is one) or the service refused the login; never wait out a time limit for a failure.
    QElapsedTimer timer;
    timer.start();
    while (m_session->phase() != Session::Phase::SignedIn && !m_session->loginNotice()) {
        if (timer.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // A user without a workspace is signed in but still gives false, as does a login refused
    // through failLogin().
    return m_session->phase() == Session::Phase::SignedIn && m_session->workspace();
}

// True once the session's selection has run to its end; false without a session, for an id that is
// not among its workspaces, or after thirty seconds.
bool ShellHarness::select(const QString& workspaceId)
{
    if (!m_session)
        return false;
    const QList<Workspace> workspaces = m_session->workspaces();
    const auto found = std::find_if(workspaces.cbegin(), workspaces.cend(),
                                    [&](const Workspace& w) { return w.id == workspaceId; });
    if (found == workspaces.cend())
        return false;
    // Shared instead of a plain local, because after a time-out this function returns while the
    // coroutine may still run and set the flag later.
    auto done = std::make_shared<bool>(false);
    // The lambda captures nothing, since it is gone at the end of this statement. What the
    // coroutine needs after suspending comes in as parameters, which are copied into its own
    // frame.
    [](Session* session, Workspace workspace, std::shared_ptr<bool> finished) -> QCoro::Task<> {
        co_await session->select(workspace);
        *finished = true;
    }(m_session.get(), *found, done);
    QElapsedTimer timer;
    timer.start();
    while (!*done) {
        if (timer.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QCoreApplication::processEvents(); // the screens apply the change once per pass of the event loop
    return true;
}

void ShellHarness::setGoogle(const QString& behaviour)
{
    m_google->behaviour = behaviour;
}

void ShellHarness::setApple(const QString& behaviour)
{
    m_apple->behaviour = behaviour;
}

void ShellHarness::release()
{
    // Taken out before it is called, so a second release() does nothing, and a new hold started by
    // the resumed code is not wiped.
    if (auto done = std::exchange(m_google->release, {}))
        done();
}

int ShellHarness::asked(const QString& provider) const
{
    // Any name other than "apple" is answered with Google's count.
    return provider == "apple"_L1 ? m_apple->asked : m_google->asked;
}

void ShellHarness::grant(const QString& workspaceId, const QStringList& permissions, bool held)
{
    QByteArray list;
    // Permissions "a" and "b" become "a","b" inside the JSON array, and none leaves it empty. The
    // names go in as they are, so they must not need escaping.
    for (const QString& permission : permissions)
        list += (list.isEmpty() ? "\"" : ",\"") + permission.toUtf8() + '"';
    FakeReply reply = FakeReply::json(R"([{"user":{"id":"u-lan"},"permissions":[)" + list + "]}]");
    // A held reply lets a test look at the shell while the permissions are still on their way,
    // until releasePermissions().
    if (held) {
        m_members = std::make_unique<fakes::ReplyGate>();
        reply = reply.heldBy(*m_members);
    }
    m_service.on("GET", u"/api/workspaces/"_s + workspaceId + u"/members"_s, reply);
}

void ShellHarness::releasePermissions()
{
    if (m_members)
        m_members->release();
}

void ShellHarness::failLogin(int status, const QString& message)
{
    // Stays in force until the login route is scripted again, as setWorkspaces() and makeSession()
    // do.
    m_service.on("POST", u"/api/auth/login"_s,
                 FakeReply::json(status, QJsonDocument(QJsonObject{{u"message"_s, message}}).toJson()));
}

void ShellHarness::setWorkspaces(const QStringList& idsAndNames)
{
    QJsonArray workspaces;
    // Ids and names come in turn: four strings make two workspaces, and with three the last id has
    // no name and is left out.
    for (qsizetype i = 0; i + 1 < idsAndNames.size(); i += 2) {
        // The user owns every workspace but "ws-team", as in the typical replies.
        const QString owner = idsAndNames[i] == fakes::CoreReplies::teamWorkspaceId() ? u"u-boss"_s : u"u-lan"_s;
        workspaces.append(QJsonObject{{u"id"_s, idsAndNames[i]}, {u"name"_s, idsAndNames[i + 1]}, {u"owner_id"_s, owner}});
    }
    // No photo address: nothing on screen reaches out of the machine.
    const QJsonObject user{{u"id"_s, fakes::CoreReplies::userId()}, {u"email"_s, email()},
                           {u"display_name"_s, u"Nguyễn Thị Lan"_s}};
    const QJsonObject login{{u"user"_s, user},
                            {u"workspaces"_s, workspaces}};
    // The workspaces travel in the login reply, so a change here shows at the next login.
    m_service.on("POST", u"/api/auth/login"_s, FakeReply::json(QJsonDocument(login).toJson()));
}

void ShellHarness::expireSession()
{
    const FakeReply expired = FakeReply::json(401, R"({"message":"Unauthorized"})");
    for (const char* method : {"GET", "POST", "PATCH", "DELETE"}) {
        m_service.on(method, u"/api/auth/login"_s, expired);
        // The asterisk stands for any workspace id, so this also overrides the replies that
        // grant() scripted before.
        m_service.on(method, u"/api/workspaces/*/members"_s, expired);
    }
}

int ShellHarness::selections(const QString& workspaceId) const
{
    // Selections are seen from the service's side, as requests for the workspace's members; such a
    // request made for another reason counts too.
    return int(m_service.requestsTo("GET", u"/api/workspaces/"_s + workspaceId + u"/members"_s).size());
}

void ShellHarness::setCount(const QString& model, int count)
{
    // lock() gives null both when no model of that kind was made and when it has been destroyed;
    // the call then does nothing.
    if (const std::shared_ptr<HarnessModel> target = m_models->latest.value(model).lock())
        target->setCount(count);
}

void ShellHarness::serveConversations(const QString& conversationsJson, int total, int status, const QString& message)
{
    // Zero stands for success. Any other status, even 200, sends an error object in place of the
    // list.
    if (status != 0) {
        const QJsonObject error{{u"error"_s, message}};
        m_service.on("GET", u"/api/conversations"_s, FakeReply::json(status, QJsonDocument(error).toJson()));
        return;
    }
    // `total` is independent of the rows, so a test can announce 45 conversations while sending
    // 20. The rows must already be a JSON array, as they are inserted unchanged.
    const QByteArray body = "{\"data\":" + conversationsJson.toUtf8() + ",\"total\":" + QByteArray::number(total)
                            + ",\"page\":1,\"limit\":20}";
    m_service.on("GET", u"/api/conversations"_s, FakeReply::json(body));
}

int ShellHarness::conversationLists() const
{
    return int(m_service.requestsTo("GET", u"/api/conversations"_s).size());
}

QString ShellHarness::lastConversationQuery(const QString& name) const
{
    const auto requests = m_service.requestsTo("GET", u"/api/conversations"_s);
    // Looks at the newest request only; the result is empty when none came.
    return requests.isEmpty() ? QString() : requests.last().queryValue(name);
}

// Needs a session, so make() comes first. Each call destroys the model returned by the one before.
QObject* ShellHarness::unreadFeed()
{
    m_feed = std::make_unique<UnreadFeedViewModel>(std::make_shared<APIChatService>(m_session->api()));
    // An object without a parent that an invokable returns would otherwise belong to the
    // JavaScript engine, which could delete it while m_feed still owns it.
    QJSEngine::setObjectOwnership(m_feed.get(), QJSEngine::CppOwnership);
    m_feed->startRefresh();
    return m_feed.get();
}
