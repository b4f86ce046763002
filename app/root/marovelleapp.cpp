#include "marovelleapp.h"

#include "calls/callengine.h"
#include "calls/desktopmicrophoneaccess.h"
#include "calls/plugincallpage.h"
#include "components/keyboarddismissal.h"
#include "config/appconfig.h"
#include "conversations/unreadfeedshellmodel.h"
#include "foundation/clock.h"
#include "foundation/errorreporting.h"
#include "internalchat/internalchatlistshellmodel.h"
#include "invoices/misacapabilityprobe.h"
#include "media/mediadiskcache.h"
#include "monitoring/crashreportclient.h"
#include "orders/orderstatuscatalog.h"
#include "push/desktopnotifications.h"
#include "push/platformpushcoordinator.h"
#include "realtime/realtimehub.h"
#include "session/applicationsession.h"
#include "session/session.h"
#include "engine/engineservices.h"
#include "shoplanguage.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QtConcurrent/QtConcurrentRun>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

namespace marovelle {

MarovelleApp::Bundle MarovelleApp::Bundle::fromBuild()
{
    // main() never gets here without an address.
    return Bundle{AppConfig::apiURL().value_or(QUrl()), AppConfig::identityConfigurationPath(),
                  MonitoringConfig::fromBuild(), MediaDiskCache::defaultDirectory(), nullptr,
                  QDBusConnection::sessionBus()};
}

MarovelleApp::MarovelleApp(Bundle bundle)
{
#ifdef __GLIBC__
    // Pictures decode into buffers of megabytes that live for moments. glibc's allocator raises its threshold
    // for mapping a block of its own after the first such buffer goes, and from then on takes them from the
    // heap, whose free space it cannot hand back while anything small sits above it: the resident memory then
    // grew by a decoded photo's size at every few pictures viewed. A fixed threshold keeps them mapped and
    // hands each back as it goes.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif

    // Before anything formats a number or a date, and before the first screen.
    shoplanguage::install();

    // The media folder is scanned and cut down off the GUI thread, so the first frame never waits for it;
    // nobody waits for the result.
    m_mediaCache = std::make_unique<MediaDiskCache>(bundle.mediaDirectory, m_mediaNetwork);
    m_trim = QtConcurrent::run([cache = m_mediaCache.get()] { return cache->trim(mediaCacheLimit); });

    KeyboardDismissal::install();

    m_crashReports = std::make_shared<CrashReportClient>(m_network);
    const bool reporting = Monitoring::start(m_crashReports, bundle.monitoring);

    // Push notifications: the coordinator exists before the session, which installs its handlers on it.
    m_notifications = std::make_unique<DesktopNotifications>(
        bundle.notificationBus.value_or(QDBusConnection(u"marovelle-no-bus"_s)), m_pushPreferences, u"Marovelle"_s);
    m_push = std::make_unique<PlatformPushCoordinator>(*m_notifications, m_pushPreferences, Clock::system());

    // The call engine exists before the session, which binds it to each workspace it selects. Its page is
    // built on the first call, which brings the web engine in.
    m_microphone = std::make_unique<DesktopMicrophoneAccess>(m_callPreferences);
    m_callEngine = std::make_unique<CallEngine>(
        [microphone = m_microphone.get()] {
            return std::make_unique<PluginCallPage>(
                [microphone] { return microphone->permission() == MicrophoneAccess::Permission::Granted; });
        },
        *m_microphone, Clock::system());

    ApplicationSession::Options options{bundle.apiURL, bundle.identityConfigurationPath, bundle.secrets, m_push.get()};
    // The assistant and MISA e-invoices, each asked of the workspace's channel lists.
    options.capabilityProbe = [](std::function<APIClient&()> client) -> std::unique_ptr<CapabilityProbe> {
        return std::make_unique<MisaCapabilityProbe>(std::move(client));
    };
    options.callEngine = m_callEngine.get();
    m_session = std::make_unique<ApplicationSession>(m_network, reporting ? m_crashReports.get() : nullptr,
                                                     std::move(options));

    m_orderStatuses = std::make_unique<OrderStatusCatalog>();
    m_mainView.orderStatuses = m_orderStatuses.get();
    m_mainView.printing = &m_printing;

    // The gateway login is the signed-in user's: signing out or another user signing in drops the cached one.
    m_realtime = std::make_unique<RealtimeHub>(Clock::system());
    Session& session = m_session->session();
    const auto followUser = [hub = m_realtime.get(), &session] {
        hub->followUser(session.phase() == Session::Phase::SignedIn ? session.userId() : QString());
    };
    QObject::connect(&session, &Session::profileChanged, m_realtime.get(), followUser);
    QObject::connect(&session, &Session::phaseChanged, m_realtime.get(), followUser);
    m_mainView.realtime = m_realtime.get();
    m_unreadFeed = std::make_unique<APIUnreadFeedFactory>(m_push.get());
    m_mainView.unreadFeed = m_unreadFeed.get();
    m_internalChats = std::make_unique<APIInternalChatListFactory>();
    m_mainView.internalChatList = m_internalChats.get();
    m_mainView.callList = &m_callList;
}

MarovelleApp::~MarovelleApp()
{
    m_session.reset();
    m_callEngine.reset(); // after the session that held it, before the microphone it asks
    m_realtime.reset();
    ErrorReporting::install({}); // the sink holds the crash client weakly; nothing reports into it any more
    m_trim.waitForFinished(); // the trim reads the cache object
}

Session& MarovelleApp::session()
{
    return m_session->session();
}

bool MarovelleApp::showWindow(QQmlApplicationEngine& engine)
{
    // What the window's QML takes: the session singleton, the media cache of every picture and the main
    // view's services, with the order status catalog, the realtime hub, the unread feed and the internal chat
    // list, the printer store as the order screens' receipt printer, the browser, the call engine (also the
    // call buttons' requester) and the hotline call list.
    EngineServices& services = EngineServices::of(&engine);
    services.session = &m_session->session();
    services.mediaCache = m_mediaCache.get();
    services.push = m_push.get();
    services.printer = &m_printer;
    services.printerStore = &m_printer;
    services.remotePrint = &m_remotePrint;
    services.browser = &m_browser;
    services.callEngine = m_callEngine.get();
    services.callRequester = m_callEngine.get();
    services.mainView = m_mainView;
    // Remote pictures come through the media cache alone; nothing a text names is fetched by QML itself.
    m_qmlNetwork.install(engine);
    // Qt 6.4 does not look for modules under the resource prefix of qt_add_qml_module by itself.
    engine.addImportPath(u"qrc:/qt/qml"_s);
    engine.load(QUrl(u"qrc:/qt/qml/Marovelle/Main.qml"_s));
    return !engine.rootObjects().isEmpty();
}

} // namespace marovelle
