#pragma once

#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace marovelle {

// The hidden page that runs the SIP phone: it registers the PBX account and carries the call's audio. The
// call engine gives it commands (one script statement each, on its object MV) and hears its events
// ({t, s, cause, code}). The desktop page is a web engine page; tests use a recording fake.
class CallPage : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Loads the document with `baseUrl` as its address; loaded() follows when it is ready for commands.
    virtual void load(const QString& html, const QUrl& baseUrl) = 0;
    // Runs one statement in the page; its result and any error are ignored.
    virtual void run(const QString& command) = 0;
    // The address of the loaded document (empty before a load).
    virtual QUrl currentUrl() const = 0;

Q_SIGNALS:
    void loaded();
    // One event of the page's scripts: "t" the topic, "s" the state, optional "cause" and "code".
    void pageEvent(const QVariantMap& event);
    // The page cannot run calls any more: its scripts are missing, its load failed or its render process
    // died. The engine drops it and builds a new one for the next call.
    void broken();
};

// Builds a new page each time the engine needs one.
using CallPageFactory = std::function<std::unique_ptr<CallPage>()>;

} // namespace marovelle
