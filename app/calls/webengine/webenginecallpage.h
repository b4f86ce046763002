#pragma once

#include "calls/callwebpage.h"

#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <functional>

// Receives the call page's events: the web channel's object "mv".
class CallPageEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE void post(const QVariantMap& event) { Q_EMIT received(event); }

Q_SIGNALS:
    void received(const QVariantMap& event);
};

// The web engine page under the call page: no view, no history or storage on disk, a fixed set of scripts,
// audio capture for its own origin only and only while the app may record, and no way out of its document
// (no navigation, no windows). Console messages are dropped: the start command holds the password.
class CallWebEnginePage : public QWebEnginePage {
    Q_OBJECT

public:
    CallWebEnginePage(QWebEngineProfile* profile, std::function<bool()> mayRecord, QObject* parent);
    // The next main-frame navigation is ours (the document load); every other one is refused.
    void expectLoad() { m_expectLoad = true; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }

private:
    void decidePermission(const QUrl& origin, Feature feature);

    std::function<bool()> m_mayRecord;
    bool m_expectLoad = false;
};

// The call page of the desktop app: a web engine page with Qt's web channel script, the SIP library
// ("Call/jssip.min.js") and our bridge ("Call/call-bridge.js") from the plugin's resources, injected when the
// document is ready, in the main world of the main frame.
class WebEngineCallPage : public QObject, public CallWebPage {
    Q_OBJECT

public:
    WebEngineCallPage(CallWebPageEvents& events, std::function<bool()> mayRecord);
    ~WebEngineCallPage() override;

    void load(const QString& html, const QUrl& baseUrl) override;
    void run(const QString& command) override;
    QUrl currentUrl() const override { return m_page->url(); }

private:
    QWebEngineProfile m_profile; // off the record: nothing of the page stays on disk
    CallWebEnginePage* m_page;
    QWebChannel m_channel;
    CallPageEvents m_events;
    bool m_scriptsMissing = false;
};

// The plugin's object.
class WebEngineCallPageMaker : public QObject, public CallWebPageMaker {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MAROVELLE_CALL_WEB_PAGE_MAKER_IID)
    Q_INTERFACES(CallWebPageMaker)

public:
    std::unique_ptr<CallWebPage> makePage(CallWebPageEvents& events, std::function<bool()> mayRecord) override
    {
        return std::make_unique<WebEngineCallPage>(events, std::move(mayRecord));
    }
};
