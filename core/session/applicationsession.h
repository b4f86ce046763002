#pragma once

#include <QSettings>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace marovelle {

class APIClient;
class CapabilityProbe;
class APICapabilityProbe;
class CallEngineControl;
class BrowserAppleSignIn;
class BrowserAuthorization;
class BrowserGoogleSignIn;
class CrashReportClient;
class DesktopBrowserOpener;
class KeychainSecretStore;
class MonitoringUser;
class PushCoordinator;
class RestIdentityClient;
class SecretStore;
class Session;

// The session of the running program with its real parts: the identity client (only when the identity
// configuration ships beside the executable), the keyring, the browser sign-ins, the user's preferences, the
// shared list cache, the system clock and crash reporting. Built once by the application at start-up.
class ApplicationSession {
public:
    // What the session takes from the bundle, and where the identity client keeps its secret.
    struct Options {
        QUrl apiURL;
        QString identityConfigurationPath; // the identity client exists only when this file does
        SecretStore* secrets = nullptr;    // null: the user's keyring
        PushCoordinator* push = nullptr;   // null: no push notifications
        // Makes the capability probe over the session's API client (handed over as a function, since the
        // client exists once the session does). None: the conversations feature's probe, which knows only
        // the assistant.
        std::function<std::unique_ptr<CapabilityProbe>(std::function<APIClient&()> client)> capabilityProbe = {};
        CallEngineControl* callEngine = nullptr; // null: no calls
    };

    ApplicationSession(QNetworkAccessManager& network, CrashReportClient* crashReports, Options options);
    ~ApplicationSession();
    ApplicationSession(const ApplicationSession&) = delete;
    ApplicationSession& operator=(const ApplicationSession&) = delete;

    Session& session() { return *m_session; }

private:
    std::unique_ptr<KeychainSecretStore> m_ownKeyring;
    SecretStore* m_keyring;
    std::unique_ptr<RestIdentityClient> m_identity;
    std::unique_ptr<DesktopBrowserOpener> m_browser;
    std::unique_ptr<BrowserAuthorization> m_authorization;
    std::unique_ptr<BrowserGoogleSignIn> m_google;
    std::unique_ptr<BrowserAppleSignIn> m_apple;
    std::unique_ptr<MonitoringUser> m_monitoring;
    QSettings m_preferences;
    std::unique_ptr<CapabilityProbe> m_capabilityProbe;
    std::unique_ptr<Session> m_session;
};

} // namespace marovelle
