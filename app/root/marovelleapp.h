#pragma once

#include "monitoring/monitoring.h"
#include "shell/mainviewservices.h"

#include <QFuture>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <memory>

class QQmlApplicationEngine;

namespace marovelle {

class ApplicationSession;
class APIUnreadFeedFactory;
class CrashReportClient;
class MediaDiskCache;
class OrderStatusCatalog;
class SecretStore;
class Session;

// The application object: the process-wide start-up in its fixed order, then the one window. It owns the
// session for the whole run.
//
// Start-up: the media disk cache is trimmed to 1,000,000,000 bytes in the background, keyboard dismissal is
// installed, crash reporting starts (when an endpoint is configured), and the session is made, with the
// identity client when its configuration ships in the bundle. The window's root view then starts the
// session.
class MarovelleApp {
public:
    static constexpr qint64 mediaCacheLimit = 1'000'000'000;

    // What the application takes from its bundle and the user's folders.
    struct Bundle {
        QUrl apiURL;
        QString identityConfigurationPath;
        MonitoringConfig monitoring;
        QString mediaDirectory;
        SecretStore* secrets = nullptr; // null: the user's keyring

        // What the build wrote (API_URL, crash endpoint, version) and the files beside the executable.
        static Bundle fromBuild();
    };

    explicit MarovelleApp(Bundle bundle);
    ~MarovelleApp();
    MarovelleApp(const MarovelleApp&) = delete;
    MarovelleApp& operator=(const MarovelleApp&) = delete;

    Session& session();
    MediaDiskCache& mediaCache() { return *m_mediaCache; }
    // The one order status catalog: the main view loads the chosen workspace's statuses into it; the order
    // screens read it.
    OrderStatusCatalog& orderStatuses() { return *m_orderStatuses; }
    // Completes when the start-up trim of the media cache has run.
    QFuture<qint64> mediaTrim() const { return m_trim; }

    // Hands the engine the application's services (EngineServices) and loads the window into it. False when
    // its QML could not be loaded. The application must outlive the engine.
    bool showWindow(QQmlApplicationEngine& engine);

private:
    QNetworkAccessManager m_mediaNetwork;
    QNetworkAccessManager m_network;
    std::unique_ptr<MediaDiskCache> m_mediaCache;
    QFuture<qint64> m_trim;
    std::shared_ptr<CrashReportClient> m_crashReports;
    std::unique_ptr<ApplicationSession> m_session;
    std::unique_ptr<OrderStatusCatalog> m_orderStatuses;
    std::unique_ptr<APIUnreadFeedFactory> m_unreadFeed; // the main view's unread feed of each workspace
    MainViewServices m_mainView; // what the main view's loops work with; handed to each window's engine
};

} // namespace marovelle
