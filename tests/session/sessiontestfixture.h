#pragma once

#include "api/apiclient.h"
#include "calls/callenginecontrol.h"
#include "conversations/capabilityprobe.h"
#include "fakes/corereplies.h"
#include "fakes/fakeidentity.h"
#include "fakes/memorysecretstore.h"
#include "foundation/clock.h"
#include "identity/restidentityclient.h"
#include "push/pushtokensource.h"
#include "foundation/filelistcache.h"
#include "session/monitoringuser.h"
#include "session/session.h"
#include "testsupport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace marovelle::testing {

// Stand-ins for the features that arrive later, recording what the session asked of them.
class CallEngineSpy final : public CallEngineControl {
public:
    QStringList calls; // "configure:<workspace>" or "reset"
    void configure(APIClient*, std::optional<QString> workspaceId) override
    {
        calls.append(QStringLiteral("configure:") + workspaceId.value_or(QString()));
    }
    void reset() override { calls.append(QStringLiteral("reset")); }
};

class PushTokens final : public PushTokenSource {
public:
    std::optional<QString> token;
    std::optional<QString> deviceToken() const override { return token; }
};

class MonitoringSpy final : public MonitoringUser {
public:
    QList<QPair<std::optional<QString>, std::optional<QString>>> users;
    void setUser(std::optional<QString> id, std::optional<QString> workspaceId) override
    {
        users.append({id, workspaceId});
    }
};

class CapabilitySpy final : public CapabilityProbe {
public:
    bool assistant = true;
    bool misa = true;
    int asks = 0;
    QCoro::Task<bool> hasAssistantChannels() override
    {
        ++asks;
        co_return bool(assistant);
    }
    QCoro::Task<bool> hasMisaChannels() override { co_return bool(misa); }
};

// A session against the fake REST service and the fake identity service on one loopback server, with a
// private cache folder, a private preferences file and a manual clock.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(service.start());
        fakes::CoreReplies::install(service);
        identity.addPasswordAccount(fakes::CoreReplies::userId(), email(), password());
        cache = std::make_unique<FileListCache>(folder.path() + QStringLiteral("/caches/Marovelle"));
        preferences = std::make_unique<QSettings>(folder.path() + QStringLiteral("/prefs.ini"), QSettings::IniFormat);
        QObject::connect(&network, &QNetworkAccessManager::finished, [this](QNetworkReply* reply) {
            finished.append(reply->request().url().path());
        });
    }

    void TearDown() override
    {
        session.reset();
        identityClient.reset();
        QCoreApplication::processEvents();
    }

    static QString email() { return QStringLiteral("lan@tiembanh.vn"); }
    static QString password() { return QStringLiteral("bánh mì 123"); }

    IdentityClient* identityForSession() { return identityClient.get(); }

    void makeSession(bool configured = true)
    {
        if (configured && !identityClient)
            identityClient = std::make_unique<RestIdentityClient>(identity.config(), network, keyring, clock);
        SessionServices services;
        services.network = &network;
        services.apiURL = service.baseUrl();
        services.identity = configured ? identityOverride.value_or(identityClient.get()) : nullptr;
        services.cache = cache.get();
        services.preferences = preferences.get();
        services.clock = &clock;
        services.requestClock = requestClock;
        services.callEngine = &callEngine;
        services.push = &push;
        services.monitoring = &monitoring;
        services.capabilities = &capabilities;
        session = std::make_unique<Session>(services);
        QObject::connect(session.get(), &Session::phaseChanged, [this] { phases.append(session->phase()); });
    }

    // Signs in at the identity service before the session exists (a relaunch of a signed-in user).
    void signInAtIdentity()
    {
        identityClient = std::make_unique<RestIdentityClient>(identity.config(), network, keyring, clock);
        await(identityClient->signIn(IdentityCredential::emailPassword(email(), password())));
    }

    // A new session, started and signed in by email. Asserts inside: call it through ASSERT_NO_FATAL_FAILURE
    // where what follows needs it.
    void signInNewSession()
    {
        makeSession();
        session->start();
        ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
        await(session->signInWithEmail(email(), password()));
        ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
    }
    // The same, once its workspace is chosen.
    void signInToWorkspace()
    {
        ASSERT_NO_FATAL_FAILURE(signInNewSession());
        ASSERT_TRUE(spinUntil([&] { return session->workspace().has_value(); }));
    }

    bool reachesPhase(Session::Phase phase, int timeoutMs = 30000)
    {
        return spinUntil([&] { return session->phase() == phase; }, timeoutMs);
    }

    int requestCount(const QByteArray& method, const QString& path) const
    {
        return int(service.requestsTo(method, path).size());
    }

    QTemporaryDir folder;
    fakes::FakeService service;
    fakes::FakeIdentity identity{service};
    QNetworkAccessManager network;
    fakes::MemorySecretStore keyring;
    ManualClock clock;
    Clock* requestClock = nullptr; // the wall clock unless a test gives its own
    std::unique_ptr<FileListCache> cache;
    std::unique_ptr<QSettings> preferences;
    std::unique_ptr<RestIdentityClient> identityClient;
    std::optional<IdentityClient*> identityOverride;
    CallEngineSpy callEngine;
    PushTokens push;
    MonitoringSpy monitoring;
    CapabilitySpy capabilities;
    std::unique_ptr<Session> session;
    QList<Session::Phase> phases;
    QStringList finished; // paths of the replies the session's network finished, in order
};

} // namespace marovelle::testing
