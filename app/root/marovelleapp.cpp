#include "marovelleapp.h"

#include "components/keyboarddismissal.h"
#include "config/appconfig.h"
#include "conversations/unreadfeedshellmodel.h"
#include "foundation/errorreporting.h"
#include "media/mediadiskcache.h"
#include "monitoring/crashreportclient.h"
#include "orders/orderstatuscatalog.h"
#include "session/applicationsession.h"
#include "session/session.h"
#include "engine/engineservices.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace marovelle {

MarovelleApp::Bundle MarovelleApp::Bundle::fromBuild()
{
    return Bundle{AppConfig::apiURL(), AppConfig::identityConfigurationPath(), MonitoringConfig::fromBuild(),
                  MediaDiskCache::defaultDirectory(), nullptr};
}

MarovelleApp::MarovelleApp(Bundle bundle)
{
    // The media folder is scanned and cut down off the GUI thread, so the first frame never waits for it;
    // nobody waits for the result.
    m_mediaCache = std::make_unique<MediaDiskCache>(bundle.mediaDirectory, m_mediaNetwork);
    m_trim = QtConcurrent::run([cache = m_mediaCache.get()] { return cache->trim(mediaCacheLimit); });

    KeyboardDismissal::install();

    m_crashReports = std::make_shared<CrashReportClient>(m_network);
    const bool reporting = Monitoring::start(m_crashReports, bundle.monitoring);

    m_session = std::make_unique<ApplicationSession>(
        m_network, reporting ? m_crashReports.get() : nullptr,
        ApplicationSession::Options{bundle.apiURL, bundle.identityConfigurationPath, bundle.secrets});

    m_orderStatuses = std::make_unique<OrderStatusCatalog>();
    m_mainView.orderStatuses = m_orderStatuses.get();
    // Of the main view's per-workspace models only the unread feed is part of this build.
    m_unreadFeed = std::make_unique<APIUnreadFeedFactory>();
    m_mainView.unreadFeed = m_unreadFeed.get();
}

MarovelleApp::~MarovelleApp()
{
    m_session.reset();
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
    // view's services, with the order status catalog and the unread feed. Realtime, printing and the internal
    // chat and call lists are not part of this build yet: the main view runs those loops with their stand-ins.
    EngineServices& services = EngineServices::of(&engine);
    services.session = &m_session->session();
    services.mediaCache = m_mediaCache.get();
    services.mainView = m_mainView;
    // Qt 6.4 does not look for modules under the resource prefix of qt_add_qml_module by itself.
    engine.addImportPath(u"qrc:/qt/qml"_s);
    engine.load(QUrl(u"qrc:/qt/qml/Marovelle/Main.qml"_s));
    return !engine.rootObjects().isEmpty();
}

} // namespace marovelle
