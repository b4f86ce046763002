#pragma once

#include "identity/browserapplesignin.h"
#include "identity/browserauthorization.h"
#include "identity/browsergooglesignin.h"
#include "push/pushcoordinator.h"
#include "session/sessionsnapshot.h"
#include "sessiontestfixture.h"

#include <QTimer>

#include <array>

namespace marovelle::testing {

// The push coordinator of a test: a scripted permission state, the handlers the session installs, one-slot
// buffers for opens that arrive before a handler (as at a cold start), and a log of what it was asked.
class PushCoordinatorSpy final : public PushCoordinator {
public:
    enum Kind { Conversation, Call, InternalChat };

    std::optional<QString> token;
    QList<PushAuthorization> statuses{PushAuthorization::Authorized}; // one per ask; the last one repeats
    bool snoozed = false;
    QStringList* log = nullptr; // "status", "platform registration"
    int platformRegistrations = 0;
    QList<PushNotification> arrived; // what the app asked to show, oldest first

    std::optional<QString> deviceToken() const override { return token; }
    void setTokenHandler(TokenHandler handler) override { m_token = std::move(handler); }
    void setForegroundPushHandler(ForegroundHandler handler) override { m_foreground = std::move(handler); }
    void setOpenConversationHandler(OpenHandler handler) override { install(Conversation, std::move(handler)); }
    void setOpenCallHandler(OpenHandler handler) override { install(Call, std::move(handler)); }
    void setOpenInternalChatHandler(OpenHandler handler) override { install(InternalChat, std::move(handler)); }
    QCoro::Task<PushAuthorization> authorizationStatus() override
    {
        note(QStringLiteral("status"));
        const PushAuthorization status = statuses.size() > 1 ? statuses.takeFirst() : statuses.first();
        co_return status;
    }
    bool primerSnoozed() const override { return snoozed; }
    void registerForRemoteNotifications() override
    {
        ++platformRegistrations;
        note(QStringLiteral("platform registration"));
    }
    void notificationArrived(const PushNotification& notification) override { arrived.append(notification); }
    void notificationArrivedOutOfSight(const PushNotification&) override {}

    // What the platform does.
    void deliverToken(const QString& value)
    {
        token = value;
        if (m_token)
            m_token(value);
    }
    void foregroundPush()
    {
        if (m_foreground)
            m_foreground();
    }
    void open(Kind kind, const QString& id, std::optional<QString> workspaceId)
    {
        const PushOpen opened{id, std::move(workspaceId)};
        if (m_open[kind])
            m_open[kind](opened);
        else
            m_buffered[kind] = opened;
    }

private:
    void install(Kind kind, OpenHandler handler)
    {
        m_open[kind] = std::move(handler);
        if (m_open[kind] && m_buffered[kind])
            m_open[kind](*std::exchange(m_buffered[kind], std::nullopt));
    }
    void note(const QString& event)
    {
        if (log)
            log->append(event);
    }

    TokenHandler m_token;
    ForegroundHandler m_foreground;
    std::array<OpenHandler, 3> m_open;
    std::array<std::optional<PushOpen>, 3> m_buffered;
};

// A session with every part a signed-in user meets: the push coordinator, the bundle information, and
// Google and Apple sign-in through a test browser that the fake identity service answers.
class SessionFlowTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        browser.onOpen = [this](const QUrl& page) {
            QTimer::singleShot(0, [this, page] {
                const auto redirect = browserDeclines ? fakes::FakeIdentity::deny(page)
                                                      : identity.authorize(page, fakes::CoreReplies::userId(), false);
                fakes::FakeIdentity::follow(browserNetwork, redirect);
                ++redirectsFollowed;
            });
        };
        authorization = std::make_unique<BrowserAuthorization>(browser, network, clock);
        const IdentityConfig config = identity.config();
        google = std::make_unique<BrowserGoogleSignIn>(*authorization, config.googleAuthorizationURL,
                                                       config.googleTokenURL);
        google->setRevocationURL(config.googleRevocationURL);
        apple = std::make_unique<BrowserAppleSignIn>(*authorization, config.appleAuthorizationURL,
                                                     *config.appleServiceId);
    }

    void TearDown() override
    {
        SessionTest::TearDown();
        apple.reset();
        google.reset();
        authorization.reset();
    }

    void makeFullSession()
    {
        if (!identityClient)
            identityClient = std::make_unique<RestIdentityClient>(identity.config(), network, keyring, clock);
        SessionServices services;
        services.network = &network;
        services.apiURL = service.baseUrl();
        services.identity = identityClient.get();
        services.google = google.get();
        services.apple = apple.get();
        services.cache = cache.get();
        services.preferences = preferences.get();
        services.clock = &clock;
        services.callEngine = &callEngine;
        services.monitoring = &monitoring;
        services.capabilities = probe ? probe : &capabilities;
        services.pushCoordinator = &pushSpy;
        services.bundle = bundle;
        session = std::make_unique<Session>(services);
        QObject::connect(session.get(), &Session::phaseChanged, [this] { phases.append(session->phase()); });
    }

    // Signs in by e-mail into the remembered workspace (else the first) and lets the deferred start-up run
    // to its end: the inbox counts as loaded.
    void signIn()
    {
        makeFullSession();
        session->start();
        ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
        session->setInboxLoaded(true);
        const int asked = capabilities.asks;
        await(session->signInWithEmail(email(), password()));
        ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
        // One capability refresh after the selection and one at the end of the deferred start-up.
        ASSERT_TRUE(spinUntil([&] { return capabilities.asks == asked + 2; }));
        service.clearRequests();
    }

    std::optional<SessionSnapshot> storedSnapshot() const { return cache->load<SessionSnapshot>(QStringLiteral("session")); }

    PushCoordinatorSpy pushSpy;
    CapabilityProbe* probe = nullptr; // else the fixture's CapabilitySpy
    BundleInfo bundle{QStringLiteral("1.4"), QStringLiteral("27"), QStringLiteral("vn.marovelle.test")};
    fakes::FakeBrowser browser;
    bool browserDeclines = false;
    int redirectsFollowed = 0;
    QNetworkAccessManager browserNetwork;
    std::unique_ptr<BrowserAuthorization> authorization;
    std::unique_ptr<BrowserGoogleSignIn> google;
    std::unique_ptr<BrowserAppleSignIn> apple;
};

} // namespace marovelle::testing
