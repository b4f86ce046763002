/*
 * Implements the call page directly on a web engine page and reports through the CallPage signals.
 * The constructor prepares the profile, the scripts and the web channel; load() then brings in the
 * document, and loaded() or broken() tells how that went. Events posted by the page's scripts come
 * out as pageEvent(), and commands go in through run().
 */
#include "webenginecallpage.h"

#include "calls/microphoneaccess.h"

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
    // Only a main-frame navigation announced by expectLoad() passes, and it uses the announcement
    // up: after one load(), the first navigation is accepted and a second is refused until load()
    // is called again.
    if (!isMainFrame || !m_expectLoad)
        return false;
    m_expectLoad = false;
    return true;
}

void CallWebEnginePage::decidePermission(const QUrl& origin, Feature feature)
{
    const QUrl own = url();
    // All three parts must match; port() gives -1 for a URL that names no port, so two such URLs
    // agree.
    const bool sameOrigin = origin.scheme() == own.scheme() && origin.host() == own.host()
                            && origin.port() == own.port();
    // The microphone check comes last, so it is skipped for other features and foreign origins. It
    // runs at each request, so a changed permission counts from the next one.
    const bool grant = feature == MediaAudioCapture && sameOrigin && m_mayRecord && m_mayRecord();
    setFeaturePermission(origin, feature, grant ? PermissionGrantedByUser : PermissionDeniedByUser);
}

// The page's callback keeps the microphone by reference, so the microphone must outlive the page.
// Undetermined and Missing both count as no: the page itself never prompts for permission.
WebEngineCallPage::WebEngineCallPage(marovelle::MicrophoneAccess& microphone, QObject* parent)
    : marovelle::CallPage(parent),
      m_page(new CallWebEnginePage(
          &m_profile,
          [&microphone] { return microphone.permission() == marovelle::MicrophoneAccess::Permission::Granted; },
          this))
{
    m_profile.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile.setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);

    int order = 0;
    for (const QString& path : {u":/qtwebchannel/qwebchannel.js"_s, u":/Call/jssip.min.js"_s, u":/Call/call-bridge.js"_s}) {
        const QString source = script(path);
        if (source.isEmpty()) {
            // Remembered until loadFinished, since nobody can be connected to broken() while the
            // constructor still runs.
            m_scriptsMissing = true;
            continue;
        }
        QWebEngineScript injected;
        // The number rises only for scripts that are inserted, so the names have no gaps when one
        // is missing.
        injected.setName(u"marovelle-call-"_s + QString::number(order++));
        injected.setSourceCode(source);
        injected.setInjectionPoint(QWebEngineScript::DocumentReady);
        injected.setWorldId(QWebEngineScript::MainWorld);
        injected.setRunsOnSubFrames(false);
        m_page->scripts().insert(injected);
    }

    m_channel.registerObject(u"mv"_s, &m_events);
    // The same world as the injected scripts, which could not reach the channel from another one.
    m_page->setWebChannel(&m_channel, QWebEngineScript::MainWorld);
    connect(&m_events, &CallPageEvents::received, this, &CallPage::pageEvent);
    // A document that loads well still counts as broken when a script is missing, because calls
    // need all three.
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok && !m_scriptsMissing)
            Q_EMIT loaded();
        else
            Q_EMIT broken();
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                // A normal end of the render process is not reported; a crash or a kill is.
                if (status != QWebEnginePage::NormalTerminationStatus)
                    Q_EMIT broken();
            });
}

WebEngineCallPage::~WebEngineCallPage()
{
    // The page must go before the profile it was made with.
    delete m_page;
}

void WebEngineCallPage::load(const QString& html, const QUrl& baseUrl)
{
    m_page->expectLoad();
    m_page->setHtml(html, baseUrl);
}

void WebEngineCallPage::run(const QString& command)
{
    m_page->runJavaScript(command, QWebEngineScript::MainWorld);
}

// Reads a script as UTF-8. A file that cannot be opened gives an empty string, which the
// constructor treats like an empty file: as missing.
QString WebEngineCallPage::script(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
