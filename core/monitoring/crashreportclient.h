#pragma once

#include "crashreport.h"
#include "foundation/cancellation.h"
#include "foundation/clock.h"

#include <QMutex>
#include <QObject>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace marovelle {

struct CrashReportOptions {
    QUrl endpoint;
    QString environment;
    QString releaseName;
    int maxBreadcrumbs = 100;
    // Sees every breadcrumb before it is kept; returns the one to keep.
    std::function<CrashBreadcrumb(CrashBreadcrumb)> beforeBreadcrumb;
    // Sees every event before it is sent; returns the one to send.
    std::function<CrashEvent(CrashEvent)> beforeSend;
};

// Our own small crash-report client: captured errors and messages become JSON events posted to one
// endpoint. Until start() it is off and nothing leaves the process.
//
// Capturing, breadcrumbs, the user and the scope are safe from any thread (the error-reporting sink runs on
// whatever thread reported). Events are built on the capturing thread and posted from the client's own
// thread (the GUI thread) through the network access manager; a failed post is dropped, never retried.
// Destroy the client on its thread, after nothing can capture into it any more (uninstall the
// error-reporting sink first); destroying it aborts posts in flight.
class CrashReportClient {
public:
    explicit CrashReportClient(QNetworkAccessManager& network, const Clock& clock = Clock::system());
    ~CrashReportClient();
    CrashReportClient(const CrashReportClient&) = delete;
    CrashReportClient& operator=(const CrashReportClient&) = delete;

    // Starts reporting with these options; a second start is ignored.
    void start(CrashReportOptions options);
    bool isRunning() const;

    void setUser(std::optional<CrashUser> user);
    // Changes the scope every later event starts from (tags, contexts).
    void configureScope(const std::function<void(CrashScope&)>& configure);
    void addBreadcrumb(CrashBreadcrumb breadcrumb);

    // Captures the error as one event; `configure` adjusts the scope of this event alone. Returns the
    // event id, or nothing when the client is not running.
    std::optional<QString> captureError(const std::exception& error,
                                        const std::function<void(CrashScope&)>& configure = {});

    // Posts started and not yet answered (GUI thread).
    int postsInFlight() const { return m_postsInFlight; }

private:
    void post(QByteArray payload);

    QNetworkAccessManager& m_network;
    const Clock& m_clock;

    mutable QMutex m_lock; // guards the four members below
    bool m_running = false;
    CrashReportOptions m_options;
    CrashScope m_scope;
    std::optional<CrashUser> m_user;
    QList<CrashBreadcrumb> m_breadcrumbs;

    int m_postsInFlight = 0;
    // Receives the posts queued from other threads; gone with the client, and its queued posts with it.
    std::unique_ptr<QObject> m_context;
    CancelScope m_posts;
};

} // namespace marovelle
