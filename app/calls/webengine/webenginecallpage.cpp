/*
 * Runs the call page in a web engine page with its own profile. The constructor injects the
 * scripts and opens the web channel; the owner then calls load() and, once pageReady() has come,
 * sends commands through run(). Script events and failures travel back through the
 * CallWebPageEvents given at construction, which the lambdas hold by reference, so it must outlive
 * this object.
 */
#include "webenginecallpage.h"

#include <QFile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

using namespace Qt::StringLiterals;

CallWebEnginePage::CallWebEnginePage(QWebEngineProfile* profile, std::function<bool()> mayRecord, QObject* parent)
    : QWebEnginePage(profile, parent), m_mayRecord(std::move(mayRecord))
{
    connect(this, &QWebEnginePage::featurePermissionRequested, this, &CallWebEnginePage::decidePermission);
}

bool CallWebEnginePage::acceptNavigationRequest(const QUrl&, NavigationType, bool isMainFrame)
{
    // One expectLoad() lets one main-frame navigation through: load() sets the flag, the
    // document's navigation clears it, and a later link or reload is refused. A sub-frame is
    // refused without using the flag up.
    if (!isMainFrame || !m_expectLoad)
        return false;
    m_expectLoad = false;
    return true;
}

void CallWebEnginePage::decidePermission(const QUrl& origin, Feature feature)
{
    const QUrl own = url();
    const bool sameOrigin = origin.scheme() == own.scheme() && origin.host() == own.host()
                            && origin.port() == own.port();
    // Tested left to right, so the app is asked only about audio capture from the page's own
    // origin, and afresh at each request. An empty m_mayRecord means no.
    const bool grant = feature == MediaAudioCapture && sameOrigin && m_mayRecord && m_mayRecord();
    setFeaturePermission(origin, feature, grant ? PermissionGrantedByUser : PermissionDeniedByUser);
}

namespace {

QString script(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

WebEngineCallPage::WebEngineCallPage(CallWebPageEvents& events, std::function<bool()> mayRecord)
    : m_page(new CallWebEnginePage(&m_profile, std::move(mayRecord), this))
{
    m_profile.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile.setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineSettings* settings = m_page->settings();
    // Lets call audio start without a click in the page.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);

    int order = 0;
    for (const QString& path : {u":/qtwebchannel/qwebchannel.js"_s, u":/Call/jssip.min.js"_s, u":/Call/call-bridge.js"_s}) {
        const QString source = script(path);
        if (source.isEmpty()) {
            // An unreadable or empty script does not stop the setup, but makes loadFinished report
            // a broken page. If only the second is missing, the other two are still inserted, with
            // names ending in 0 and 1.
            m_scriptsMissing = true;
            continue;
        }
        QWebEngineScript injected;
        injected.setName(u"marovelle-call-"_s + QString::number(order++));
        injected.setSourceCode(source);
        injected.setInjectionPoint(QWebEngineScript::DocumentReady);
        // The scripts, the web channel and the commands of run() share the main world; in separate
        // worlds they would not see each other's globals.
        injected.setWorldId(QWebEngineScript::MainWorld);
        injected.setRunsOnSubFrames(false);
        m_page->scripts().insert(injected);
    }

    m_channel.registerObject(u"mv"_s, &m_events);
    m_page->setWebChannel(&m_channel, QWebEngineScript::MainWorld);
    connect(&m_events, &CallPageEvents::received, this,
            [&events](const QVariantMap& event) { events.scriptEvent(event); });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this, &events](bool ok) {
        if (ok && !m_scriptsMissing)
            events.pageReady();
        else
            events.pageBroken();
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [&events](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    events.pageBroken();
            });
}

WebEngineCallPage::~WebEngineCallPage()
{
    // The page must go before the profile it was made with; whatever it reports on its way out reaches nobody.
    m_page->disconnect(this);
    // Left to the QObject parent, the page would be deleted only after the members, the profile
    // among them.
    delete m_page;
}

void WebEngineCallPage::load(const QString& html, const QUrl& baseUrl)
{
    // Must come before setHtml(), whose own navigation would otherwise be refused.
    m_page->expectLoad();
    m_page->setHtml(html, baseUrl);
}

void WebEngineCallPage::run(const QString& command)
{
    m_page->runJavaScript(command, QWebEngineScript::MainWorld);
}
