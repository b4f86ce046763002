#include "fakes/fakenotificationserver.h"
#include "fakes/privatebus.h"
#include "push/desktopnotifications.h"
#include "push/platformpushcoordinator.h"
#include "push/pushrouter.h"
#include "session/sessiontestfixture.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace marovelle::testing {
namespace {

// The desktop layer on a bus of the test's own, with or without a notification service on it, under a real
// session whose push router installed its handlers on the coordinator.
class DesktopNotificationsTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        const QString failure = bus.start();
        if (!failure.isEmpty())
            GTEST_SKIP() << failure.toStdString();
        notifications = std::make_unique<DesktopNotifications>(bus.connect(u"app"_s), *preferences, u"Marovelle"_s);
        push = std::make_unique<PlatformPushCoordinator>(*notifications, *preferences, clock);
    }

    void TearDown() override
    {
        // The session lets go of the coordinator first; work still waiting on the bus ends from the event loop.
        session.reset();
        push.reset();
        notifications.reset();
        QCoreApplication::processEvents();
        SessionTest::TearDown();
    }

    void startServer(QStringList capabilities = {u"actions"_s, u"body"_s})
    {
        server.reset(); // gives up the name first
        server = std::make_unique<fakes::FakeNotificationServer>(bus.connect(u"server"_s + QString::number(++servers)),
                                                                 std::move(capabilities));
        ASSERT_TRUE(server->registered());
    }

    void signIn()
    {
        SessionServices services;
        services.network = &network;
        services.apiURL = service.baseUrl();
        if (!identityClient)
            identityClient = std::make_unique<RestIdentityClient>(identity.config(), network, keyring, clock);
        services.identity = identityClient.get();
        services.cache = cache.get();
        services.preferences = preferences.get();
        services.clock = &clock;
        services.pushCoordinator = push.get();
        session = std::make_unique<Session>(services);
        session->start();
        ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
        session->setInboxLoaded(true);
        await(session->signInWithEmail(email(), password()));
        ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
    }

    fakes::PrivateBus bus;
    std::unique_ptr<fakes::FakeNotificationServer> server;
    std::unique_ptr<DesktopNotifications> notifications;
    std::unique_ptr<PlatformPushCoordinator> push;
    int servers = 0;
};

TEST_F(DesktopNotificationsTest, PermissionIsUndecidedUntilAskedThenFollowsTheNotificationService)
{
    const struct {
        const char* name;
        bool asked;
        bool server;
        PushAuthorization status;
    } cases[] = {
        {"not asked, no service", false, false, PushAuthorization::NotDetermined},
        {"not asked, a service", false, true, PushAuthorization::NotDetermined},
        {"asked, a service", true, true, PushAuthorization::Authorized},
        {"asked, no service", true, false, PushAuthorization::Denied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        preferences->remove(DesktopNotifications::permissionKey());
        if (c.server)
            startServer();
        else
            server.reset();
        if (c.asked)
            await(notifications->requestAuthorization());
        EXPECT_EQ(await(push->authorizationStatus()), c.status);
    }

    // The answer outlives the process; registration yields no token and no error.
    startServer();
    DesktopNotifications again(bus.connect(u"again"_s), *preferences, u"Marovelle"_s);
    EXPECT_EQ(await(again.authorizationStatus()), PushAuthorization::Authorized);
    await(push->requestPermissionAndRegister());
    EXPECT_EQ(push->deviceToken(), std::nullopt);

    // Turned off in the app: denied for no fault of the machine, and the next start keeps it so; nothing but
    // turning them on again asks anew.
    push->turnOff();
    EXPECT_EQ(await(push->authorizationStatus()), PushAuthorization::Denied);
    EXPECT_EQ(push->unavailableReason(), QString());
    EXPECT_TRUE(again.turnedOff());
    await(push->requestPermissionAndRegister());
    EXPECT_EQ(await(again.authorizationStatus()), PushAuthorization::Denied);
    await(push->turnOnAndRegister());
    EXPECT_FALSE(push->turnedOff());
    EXPECT_EQ(await(push->authorizationStatus()), PushAuthorization::Authorized);
}

TEST_F(DesktopNotificationsTest, APresentedNotificationShowsItsTextsAsPlainText)
{
    const struct {
        const char* name;
        QStringList capabilities;
        QString body;
        QString shown;
    } cases[] = {
        {"a plain text server", {u"actions"_s, u"body"_s}, u"Giá <b>50.000đ</b> & ship"_s, u"Giá <b>50.000đ</b> & ship"_s},
        {"a server with markup", {u"actions"_s, u"body"_s, u"body-markup"_s}, u"Giá <b>50.000đ</b> & ship"_s,
         u"Giá &lt;b&gt;50.000đ&lt;/b&gt; &amp; ship"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.reset();
        startServer(c.capabilities);
        QSignalSpy notified(server.get(), &fakes::FakeNotificationServer::notified);
        push->notificationArrived({u"Chị Hoa"_s, c.body, {{u"conversation_id"_s, u"c-1"_s}}});
        ASSERT_TRUE(notified.wait());
        ASSERT_EQ(server->received().size(), 1);
        const fakes::ReceivedNotification& received = server->received().first();
        EXPECT_EQ(received.appName, u"Marovelle"_s);
        EXPECT_EQ(received.summary, u"Chị Hoa"_s);
        EXPECT_EQ(received.body, c.shown);
        EXPECT_TRUE(received.actions.contains(u"default"_s));
    }
}

TEST_F(DesktopNotificationsTest, ClickingANotificationOpensItsConversationInItsWorkspace)
{
    startServer();
    preferences->setValue(u"lastWorkspaceId"_s, u"ws-own"_s);
    signIn();
    ASSERT_EQ(session->workspace()->id, u"ws-own"_s);

    push->notificationArrived({u"Chị Hoa"_s, u"Còn bánh không?"_s,
                               {{u"conversation_id"_s, u"c-7"_s}, {u"workspace_id"_s, u"ws-team"_s}}});
    push->notificationArrived({u"Cuộc gọi"_s, u"Gọi nhỡ"_s, {{u"call_id"_s, u"call-1"_s}}});
    ASSERT_TRUE(spinUntil([&] { return server->received().size() == 2; }));
    // The server numbers its notifications from 1 in the order they came.
    const auto idOf = [&](const QString& title) {
        for (int i = 0; i < server->received().size(); ++i) {
            if (server->received().at(i).summary == title)
                return uint(i + 1);
        }
        return 0u;
    };
    const uint conversation = idOf(u"Chị Hoa"_s);
    const uint call = idOf(u"Cuộc gọi"_s);

    // Another program's notification, and an action other than the click itself, open nothing.
    server->invoke(conversation + 100);
    server->invoke(conversation, u"reply"_s);
    server->invoke(conversation);
    server->close(conversation);
    ASSERT_TRUE(spinUntil([&] { return session->pushRouter().pendingConversationId() == u"c-7"_s; }));
    ASSERT_TRUE(spinUntil([&] { return session->workspace()->id == u"ws-team"_s; }));
    EXPECT_EQ(session->pushRouter().pendingCallId(), std::nullopt);

    // Opened once: a second click on it opens nothing. (Signals keep their order, so once the call's click
    // arrived the earlier one has been handled.)
    session->pushRouter().setPendingConversationId(std::nullopt);
    server->invoke(conversation);
    server->invoke(call);
    ASSERT_TRUE(spinUntil([&] { return session->pushRouter().pendingCallId() == u"call-1"_s; }));
    EXPECT_EQ(session->pushRouter().pendingConversationId(), std::nullopt);
}

} // namespace
} // namespace marovelle::testing
