/*
 * Builds a real session over fake REST and identity services in the constructor, hands it to the
 * engine and starts it. signIn() then brings that one session back to a known state for a test:
 * signed out, routes reinstalled, account made again, signed in by e-mail. Tests script replies
 * and read the recorded requests through the same fake service. The waits run the event loop, so
 * timers and replies go on meanwhile. The destructor takes back from the engine what still points
 * into the harness.
 */
#include "sessionharness.h"

#include "fakes/demo/demochatstore.h"
#include "fakes/demo/demoseed.h"
#include "harnessinternalchat.h"
#include "fakes/internalchatstore.h"
#include "fakes/reportcapture.h"
#include "internalchat/internalchatlistviewmodel.h"

#include "engine/engineservices.h"
#include "fakes/corereplies.h"
#include "identity/browserapplesignin.h"
#include "identity/browserauthorization.h"
#include "identity/browsergooglesignin.h"
#include "identity/restidentityclient.h"
#include "foundation/filelistcache.h"
#include "session/session.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace marovelle;
using marovelle::fakes::CoreReplies;
using marovelle::fakes::FakeReply;

namespace {

// Runs the event loop until the condition holds, at most thirty seconds.
template<typename Condition>
bool waitFor(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more after the loop, so a condition met in the last pass still counts when the
    // time is up.
    return condition();
}

} // namespace

SessionHarness::SessionHarness(QQmlEngine* engine) : m_engineServices(&EngineServices::of(engine))
{
    m_service.start();
    CoreReplies::install(m_service);
    m_preferences = std::make_unique<QSettings>(m_folder.path() + u"/prefs.ini"_s, QSettings::IniFormat);
    m_cache = std::make_unique<FileListCache>(m_folder.path() + u"/caches/Marovelle"_s);
    const IdentityConfig config = m_identity.config();
    m_identityClient = std::make_unique<RestIdentityClient>(config, m_network, m_keyring, m_clock);
    m_browser.onOpen = [this](const QUrl& page) {
        // The zero timer answers only after the call that opened the page has returned, so that
        // code is not re-entered. The timer is bound to the harness and is dropped with it.
        // `browserDeclines` is read when it fires, not when the page is opened.
        QTimer::singleShot(0, this, [this, page] {
            const auto redirect = m_browserDeclines ? fakes::FakeIdentity::deny(page)
                                                    : m_identity.authorize(page, CoreReplies::userId(), false);
            fakes::FakeIdentity::follow(m_browserNetwork, redirect);
        });
    };
    m_authorization = std::make_unique<BrowserAuthorization>(m_browser, m_network, m_clock);
    m_google = std::make_unique<BrowserGoogleSignIn>(*m_authorization, config.googleAuthorizationURL,
                                                     config.googleTokenURL);
    m_google->setRevocationURL(config.googleRevocationURL);
    m_apple = std::make_unique<BrowserAppleSignIn>(*m_authorization, config.appleAuthorizationURL,
                                                   *config.appleServiceId);

    SessionServices services;
    services.network = &m_network;
    services.apiURL = m_service.baseUrl();
    services.identity = m_identityClient.get();
    services.google = m_google.get();
    services.apple = m_apple.get();
    services.cache = m_cache.get();
    services.preferences = m_preferences.get();
    services.clock = &m_clock;
    // The session is handed plain pointers, so everything set above has to live at least as long
    // as it does.
    m_session = std::make_unique<Session>(services);
    m_engineServices->session = m_session.get();
    m_engineServices->browser = &m_pageBrowser;
    m_session->start();
}

SessionHarness::~SessionHarness()
{
    // The list models run over the session's API client, so they go before the session.
    m_internalLists.clear();
    // Also true when neither side has a hub, as two null pointers compare equal; the main view's
    // services are cleared then too.
    if (m_engineServices && m_engineServices->mainView.realtime == m_hub.get())
        m_engineServices->mainView = marovelle::MainViewServices{};
    // Cleared only while it still points to this harness's session, so one that was set by
    // something else since then stays.
    if (m_engineServices && m_engineServices->session == m_session.get())
        m_engineServices->session = nullptr;
    if (m_engineServices && m_engineServices->browser == &m_pageBrowser)
        m_engineServices->browser = nullptr;
    // Reset by hand because members declared after m_session, such as the hub, would otherwise be
    // destroyed before it.
    m_session.reset();
}

// Returns false when the start-up or the sign-out does not finish within the time limit, or when
// the session does not settle in `workspace`.
bool SessionHarness::signIn(const QString& provider, const QString& workspace, const QVariantList& replies)
{
    if (!waitFor([this] { return m_session->phase() != Session::Phase::Loading; }))
        return false;
    if (m_session->phase() == Session::Phase::SignedIn) {
        m_session->signOut();
        if (!waitUntilSignedOut())
            return false;
    }
    // The identity routes live on the same service as the scripted ones, so clearing drops both
    // and they have to be installed again.
    m_service.clearRoutes();
    m_identity.installRoutes();
    if (m_engineServices)
        m_engineServices->printer = nullptr; // signInDemo() gives the order screens their printing back
    CoreReplies::install(m_service);
    m_service.setReplyRewrite({});
    // The order matters, since a later route wins over an earlier one: default replies first, then
    // a whole data set, then the caller's own replies.
    if (m_hostileNext)
        installHostileData();
    else if (m_demoNext)
        m_demoChats = marovelle::fakes::DemoSeed::installService(m_service);
    for (const QVariant& reply : replies) {
        const QVariantMap r = reply.toMap();
        // An entry without a status is served as 200, one without a body with an empty body.
        serve(r.value(u"method"_s).toString(), r.value(u"path"_s).toString(), r.value(u"status"_s, 200).toInt(),
              r.value(u"body"_s).toString());
    }
    // Removed first, so that the account starts anew and a provider linked for an earlier test
    // does not carry over.
    m_identity.remove(CoreReplies::userId());
    m_identity.addPasswordAccount(CoreReplies::userId(), accountEmail(), accountPassword());
    if (!provider.isEmpty())
        m_identity.linkProvider(CoreReplies::userId(), accountEmail(), provider);
    // Has to be stored before the sign-in, which is to land in this workspace; the wait below
    // checks that it did.
    m_preferences->setValue(u"lastWorkspaceId"_s, workspace);
    m_session->setInboxLoaded(true); // the deferred start-up need not wait for an inbox
    m_session->startEmailSignIn(accountEmail(), accountPassword());
    const bool ready = waitFor([&] {
        return m_session->phase() == Session::Phase::SignedIn && m_session->workspaceId() == workspace
               && !m_session->isBusy();
    });
    // Drops the requests of the sign-in itself, so requestCount() and lastBody() start from what
    // the test causes afterwards.
    m_service.clearRequests();
    return ready;
}

bool SessionHarness::waitUntilSignedOut()
{
    return waitFor([this] { return m_session->phase() == Session::Phase::SignedOut; });
}

void SessionHarness::serve(const QString& method, const QString& path, int status, const QString& body)
{
    m_service.on(method.toLatin1(), path, FakeReply::json(status, body.toUtf8()));
}

void SessionHarness::serveHeld(const QString& method, const QString& path, int status, const QString& body)
{
    // A fresh gate for each call, so that an earlier release does not let this reply through at
    // once. releaseHeld() acts on the newest gate.
    m_held = fakes::ReplyGate();
    m_service.on(method.toLatin1(), path, FakeReply::json(status, body.toUtf8()).heldBy(m_held));
}

void SessionHarness::releaseHeld()
{
    m_held.release();
}

bool SessionHarness::waitForRequests(const QString& method, const QString& path, int count)
{
    return m_service.waitForRequestsTo(method.toLatin1(), path, count);
}

int SessionHarness::requestCount(const QString& method, const QString& path) const
{
    return int(m_service.requestsTo(method.toLatin1(), path).size());
}

QString SessionHarness::lastBody(const QString& method, const QString& path) const
{
    const auto requests = m_service.requestsTo(method.toLatin1(), path);
    // Empty both when no request came and when the last one had no body; requestCount() tells the
    // two apart.
    return requests.isEmpty() ? QString() : QString::fromUtf8(requests.last().body);
}

void SessionHarness::advanceClock(int milliseconds)
{
    m_clock.advance(std::chrono::milliseconds(milliseconds));
}

bool SessionHarness::accountExists() const
{
    return m_identity.exists(CoreReplies::userId());
}

QString SessionHarness::accountEmail() const
{
    return u"lan@tiembanh.vn"_s;
}

QString SessionHarness::accountPassword() const
{
    return u"bánh mì 123"_s;
}
