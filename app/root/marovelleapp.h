#pragma once

#include "calls/callsshellmodel.h"
#include "calls/microphoneaccess.h"
#include "engine/offlinenetworkfactory.h"
#include "identity/browseropener.h"
#include "monitoring/monitoring.h"
#include "printing/printerstore.h"
#include "printing/remoteprintcoordinator.h"
#include "printing/storeprintingcontrol.h"
#include "ui/mainviewservices.h"

#include <QDBusConnection>
#include <QFuture>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QQmlApplicationEngine;

namespace marovelle {

class ApplicationSession;
class CallEngine;
class APIUnreadFeedFactory;
class APIInternalChatListFactory;
class CrashReportClient;
class DesktopNotifications;
class MediaDiskCache;
class OrderStatusCatalog;
class PlatformPushCoordinator;
class RealtimeHub;
class SecretStore;
class Session;

// The application object: the process-wide start-up in its fixed order, then the one window. It owns the
// session for the whole run.
//
// Start-up: large blocks of memory are mapped on their own (so that they go back to the system as they go),
// the shop's language is set (Vietnamese formats and Qt's own texts, whatever the system's), the
// media disk cache is trimmed to 1,000,000,000 bytes in the background, keyboard dismissal is installed, crash
// reporting starts (when an endpoint is configured), and the session is made, with the identity client when
// its configuration ships in the bundle, and the realtime hub is handed to the main view. The window's root
// view then starts the session.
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
        // Where desktop notifications go: the user's session bus; none: nowhere (notifications off).
        std::optional<QDBusConnection> notificationBus;

        // What the build wrote (API_URL, crash endpoint, version) and the files beside the executable.
        static Bundle fromBuild();
    };

    explicit MarovelleApp(Bundle bundle);
    ~MarovelleApp();
    MarovelleApp(const MarovelleApp&) = delete;
    MarovelleApp& operator=(const MarovelleApp&) = delete;

    Session& session();
    // The realtime hub of the main view's loops; it follows the session's user.
    RealtimeHub& realtime() { return *m_realtime; }
    MediaDiskCache& mediaCache() { return *m_mediaCache; }
    // The one order status catalog: the main view loads the chosen workspace's statuses into it; the order
    // screens read it.
    OrderStatusCatalog& orderStatuses() { return *m_orderStatuses; }
    // The one call engine of the process (the QML singleton "CallEngine").
    CallEngine& callEngine() { return *m_callEngine; }
    // Completes when the start-up trim of the media cache has run.
    QFuture<qint64> mediaTrim() const { return m_trim; }

    // Hands the engine the application's services (EngineServices) and a network that refuses every request
    // (OfflineNetworkFactory), and loads the window into it. False when its QML could not be loaded. The
    // application must outlive the engine.
    bool showWindow(QQmlApplicationEngine& engine);

private:
    OfflineNetworkFactory m_qmlNetwork; // the window's QML reaches no network
    QNetworkAccessManager m_mediaNetwork;
    QNetworkAccessManager m_network;
    std::unique_ptr<MediaDiskCache> m_mediaCache;
    QFuture<qint64> m_trim;
    std::shared_ptr<CrashReportClient> m_crashReports;
    QSettings m_pushPreferences;
    std::unique_ptr<DesktopNotifications> m_notifications;
    std::unique_ptr<PlatformPushCoordinator> m_push;
    std::unique_ptr<RealtimeHub> m_realtime;
    std::unique_ptr<ApplicationSession> m_session;
    std::unique_ptr<OrderStatusCatalog> m_orderStatuses;
    std::unique_ptr<APIUnreadFeedFactory> m_unreadFeed; // the main view's unread feed of each workspace
    QSettings m_printerPreferences; // the printer settings of every workspace and this device's print id
    PrinterStore m_printer{&m_printerPreferences}; // every receipt of the process goes through it
    RemotePrintCoordinator m_remotePrint{m_printer, &m_printerPreferences}; // jobs sent from the web
    StorePrintingControl m_printing{m_printer, m_remotePrint}; // the main view's printing tasks
    DesktopBrowserOpener m_browser; // web addresses the screens open (a shipment's tracking page)
    std::unique_ptr<APIInternalChatListFactory> m_internalChats; // and its internal chat list
    MainViewServices m_mainView; // what the main view's loops work with; handed to each window's engine
    QSettings m_callPreferences; // the member's yes on the microphone primer
    std::unique_ptr<MicrophoneAccess> m_microphone;
    std::unique_ptr<CallEngine> m_callEngine; // the one call engine; outlives the session that binds it
    APICallListFactory m_callList; // the main view's hotline call list of each workspace
};

} // namespace marovelle
