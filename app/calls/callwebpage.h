#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtPlugin>

#include <functional>
#include <memory>

// What the app and the call page's web engine plugin share (calls/webengine/, loaded on the first call, so that
// the web engine is no part of the app's start). Plain interfaces: the plugin needs none of the app's code.

// Where a web page reports to; it outlives the page.
class CallWebPageEvents {
public:
    // The document is ready for commands.
    virtual void pageReady() = 0;
    // One event of the page's scripts.
    virtual void scriptEvent(const QVariantMap& event) = 0;
    // The page cannot run calls any more (scripts missing, load failed, render process gone).
    virtual void pageBroken() = 0;

protected:
    ~CallWebPageEvents() = default;
};

// The web engine page that runs the SIP phone (see marovelle::CallPage).
class CallWebPage {
public:
    virtual ~CallWebPage() = default;
    virtual void load(const QString& html, const QUrl& baseUrl) = 0;
    virtual void run(const QString& command) = 0;
    virtual QUrl currentUrl() const = 0;
};

// The plugin's one object: it makes the pages. `mayRecord` says, whenever the page asks, whether it may take
// the microphone.
class CallWebPageMaker {
public:
    virtual ~CallWebPageMaker() = default;
    virtual std::unique_ptr<CallWebPage> makePage(CallWebPageEvents& events, std::function<bool()> mayRecord) = 0;
};

#define MAROVELLE_CALL_WEB_PAGE_MAKER_IID "vn.marovelle.CallWebPageMaker/1"
Q_DECLARE_INTERFACE(CallWebPageMaker, MAROVELLE_CALL_WEB_PAGE_MAKER_IID)
