/*
 * Builds the concrete services, passes them to the Session as plain pointers and keeps ownership
 * of those it made. Each part therefore has to exist before the session and outlive it. Parts that
 * the options or the identity configuration do not provide are passed as null. The capability
 * probe and the session need each other, which is solved by giving the probe a function that finds
 * the client later.
 */
#include "applicationsession.h"

#include "conversations/apicapabilityprobe.h"
#include "foundation/filelistcache.h"
#include "foundation/clock.h"
#include "identity/browserapplesignin.h"
#include "identity/browserauthorization.h"
#include "identity/browsergooglesignin.h"
#include "identity/browseropener.h"
#include "identity/identityconfig.h"
#include "identity/keychainsecretstore.h"
#include "identity/restidentityclient.h"
#include "monitoring/monitoring.h"
#include "monitoringuser.h"
#include "session.h"
#include "sessionlogging.h"

#include <QFileInfo>

namespace marovelle {

namespace {

// Adapts the crash report client to the MonitoringUser interface. The client is only referenced,
// so its owner must keep it alive for as long as this object.
class CrashReportUser final : public MonitoringUser {
public:
    explicit CrashReportUser(CrashReportClient& client) : m_client(client) {}
    void setUser(std::optional<QString> id, std::optional<QString> workspaceId) override
    {
        Monitoring::setUser(m_client, id, workspaceId);
    }

private:
    CrashReportClient& m_client;
};

} // namespace

// Members are initialised in the order the class declares them, whatever the order here. m_keyring
// reads m_ownKeyring and m_authorization reads m_browser, so those pairs must keep their order in
// the header.
ApplicationSession::ApplicationSession(QNetworkAccessManager& network, CrashReportClient* crashReports,
                                       Options options)
    : m_ownKeyring(options.secrets ? nullptr : std::make_unique<KeychainSecretStore>())
    , m_keyring(options.secrets ? options.secrets : m_ownKeyring.get())
    , m_browser(std::make_unique<DesktopBrowserOpener>())
    , m_authorization(std::make_unique<BrowserAuthorization>(*m_browser, network, Clock::system()))
{
    SessionServices services;
    services.network = &network;
    services.apiURL = options.apiURL;
    services.callEngine = options.callEngine;
    // Testing for the file first separates two cases: a missing one quietly leaves identity and
    // both sign-ins null, while one that is there but cannot be loaded is also logged.
    if (QFileInfo(options.identityConfigurationPath).isFile()) {
        if (const auto config = IdentityConfig::load(options.identityConfigurationPath)) {
            m_identity = std::make_unique<RestIdentityClient>(*config, network, *m_keyring, Clock::system());
            m_google = std::make_unique<BrowserGoogleSignIn>(*m_authorization, config->googleAuthorizationURL,
                                                             config->googleTokenURL, config->clientSecret);
            m_google->setRevocationURL(config->googleRevocationURL);
            // Without a service id m_apple stays empty, even though identity and Google sign-in
            // are set up.
            if (config->appleServiceId) {
                m_apple = std::make_unique<BrowserAppleSignIn>(*m_authorization, config->appleAuthorizationURL,
                                                               *config->appleServiceId);
            }
        } else {
            qCWarning(lcSession) << "the identity configuration is not a readable property list";
        }
    }
    if (crashReports)
        m_monitoring = std::make_unique<CrashReportUser>(*crashReports);
    services.identity = m_identity.get();
    services.google = m_google.get();
    services.apple = m_apple.get();
    services.cache = &FileListCache::shared();
    services.preferences = &m_preferences;
    services.clock = &Clock::system();
    services.monitoring = m_monitoring.get();
    services.pushCoordinator = options.push;
    // The probe asks through the session's own client, which exists once the session does.
    const auto client = [this]() -> APIClient& { return m_session->api(); };
    // Whichever probe is made must store the function and not call it yet, because m_session is
    // still empty here. As the lambda captures `this`, it looks the session up at the time of each
    // call.
    if (options.capabilityProbe)
        m_capabilityProbe = options.capabilityProbe(client);
    else
        m_capabilityProbe = std::make_unique<APICapabilityProbe>(client);
    services.capabilities = m_capabilityProbe.get();
    // Comes last, once every pointer in `services` has been filled in.
    m_session = std::make_unique<Session>(services);
}

ApplicationSession::~ApplicationSession()
{
    // Members go in reverse order of declaration, which would also end the session first; the
    // explicit reset keeps this true if a member is ever declared after it.
    m_session.reset(); // before the parts it uses
}

} // namespace marovelle
