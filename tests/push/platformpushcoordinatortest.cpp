#include "fakes/fakepushplatform.h"
#include "foundation/clock.h"
#include "push/platformpushcoordinator.h"
#include "testsupport.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace marovelle::testing {
namespace {

using A = PushAuthorization;

// What the handlers of one kind received.
struct Received {
    QList<PushOpen> conversations, calls, internalChats;
    bool operator==(const Received&) const = default;
};

class PlatformPushCoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        preferences = std::make_unique<QSettings>(folder.filePath(u"prefs.ini"_s), QSettings::IniFormat);
        push = std::make_unique<PlatformPushCoordinator>(platform, *preferences, clock);
    }

    void installOpens()
    {
        push->setOpenConversationHandler([this](const PushOpen& o) { received.conversations.append(o); });
        push->setOpenCallHandler([this](const PushOpen& o) { received.calls.append(o); });
        push->setOpenInternalChatHandler([this](const PushOpen& o) { received.internalChats.append(o); });
    }

    QTemporaryDir folder;
    fakes::FakePushPlatform platform;
    ManualClock clock;
    std::unique_ptr<QSettings> preferences;
    std::unique_ptr<PlatformPushCoordinator> push;
    Received received;
};

TEST_F(PlatformPushCoordinatorTest, AnOpenedNotificationOpensTheFirstKindItsPayloadNamesAsText)
{
    const std::optional<QString> team{u"ws-team"_s};
    const struct {
        const char* name;
        QVariantMap payload;
        Received expected;
    } cases[] = {
        {"a call beats the others",
         {{u"call_id"_s, u"call-1"_s}, {u"internal_chat_id"_s, u"ic-1"_s}, {u"conversation_id"_s, u"c-1"_s},
          {u"workspace_id"_s, u"ws-team"_s}},
         {{}, {{u"call-1"_s, team}}, {}}},
        {"a numeric call id does not count",
         {{u"call_id"_s, 42}, {u"internal_chat_id"_s, u"ic-1"_s}, {u"workspace_id"_s, u"ws-team"_s}},
         {{}, {}, {{u"ic-1"_s, team}}}},
        {"an internal chat beats a conversation",
         {{u"internal_chat_id"_s, u"ic-2"_s}, {u"conversation_id"_s, u"c-1"_s}},
         {{}, {}, {{u"ic-2"_s, std::nullopt}}}},
        {"a conversation without a workspace", {{u"conversation_id"_s, u"c-1"_s}}, {{{u"c-1"_s, std::nullopt}}, {}, {}}},
        {"a numeric workspace id is none",
         {{u"conversation_id"_s, u"c-1"_s}, {u"workspace_id"_s, 7}},
         {{{u"c-1"_s, std::nullopt}}, {}, {}}},
        {"the service's test opens nothing", {{u"conversation_id"_s, u"test"_s}}, {}},
        {"\"Test\" is a conversation", {{u"conversation_id"_s, u"Test"_s}}, {{{u"Test"_s, std::nullopt}}, {}, {}}},
        {"\"test \" is a conversation", {{u"conversation_id"_s, u"test "_s}}, {{{u"test "_s, std::nullopt}}, {}, {}}},
        {"a numeric conversation id opens nothing", {{u"conversation_id"_s, 12}}, {}},
        {"no known key opens nothing", {{u"order_id"_s, u"o-1"_s}}, {}},
    };
    installOpens();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        received = {};
        push->opened(c.payload);
        EXPECT_EQ(received, c.expected);
    }
}

TEST_F(PlatformPushCoordinatorTest, OpensBeforeTheHandlersWaitOnePerKind)
{
    push->opened({{u"conversation_id"_s, u"c-1"_s}});
    push->opened({{u"conversation_id"_s, u"c-2"_s}, {u"workspace_id"_s, u"ws-own"_s}});
    push->opened({{u"conversation_id"_s, u"test"_s}}); // leaves the buffer as it is
    push->opened({{u"call_id"_s, u"call-1"_s}});
    installOpens();
    const Received expected{{{u"c-2"_s, u"ws-own"_s}}, {{u"call-1"_s, std::nullopt}}, {}};
    EXPECT_EQ(received, expected);

    // Delivered once: installing again finds the buffers empty.
    installOpens();
    EXPECT_EQ(received, expected);
}

TEST_F(PlatformPushCoordinatorTest, InFrontEveryNotificationReachesTheSessionAndOnlyTheVisibleChatStaysQuiet)
{
    const struct {
        const char* name;
        std::optional<QString> visible;
        QVariantMap payload;
        bool shown;
    } cases[] = {
        {"the conversation on screen", u"c-1"_s, {{u"conversation_id"_s, u"c-1"_s}}, false},
        {"another conversation", u"c-1"_s, {{u"conversation_id"_s, u"c-2"_s}}, true},
        {"compared exactly", u"c-1"_s, {{u"conversation_id"_s, u"C-1"_s}}, true},
        {"no chat on screen", std::nullopt, {{u"conversation_id"_s, u"c-1"_s}}, true},
        {"no conversation id", u"c-1"_s, {{u"call_id"_s, u"call-1"_s}}, true},
        {"a numeric conversation id", u"12"_s, {{u"conversation_id"_s, 12}}, true},
    };
    int foreground = 0;
    push->setForegroundPushHandler([&] { ++foreground; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform.presented.clear();
        push->setVisibleConversationId(c.visible);
        const int before = foreground;
        const PushNotification notification{u"Khách hàng"_s, u"Xin chào"_s, c.payload};
        push->notificationArrived(notification);
        EXPECT_EQ(foreground, before + 1);
        EXPECT_EQ(platform.presented, c.shown ? QList<PushNotification>{notification} : QList<PushNotification>{});
        EXPECT_EQ(push->willPresent(c.payload) == (PlatformPushCoordinator::Banner | PlatformPushCoordinator::Sound
                                                   | PlatformPushCoordinator::Badge),
                  c.shown);
    }
}

TEST_F(PlatformPushCoordinatorTest, TokensBecomeLowerCaseHexForTheHandler)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray::fromHex("000fff"), u"000fff"_s},
        {QByteArray(), u""_s},
        {QByteArray::fromHex("ABcd01"), u"abcd01"_s},
    };
    // Without a handler the token only waits in deviceToken.
    push->tokenReceived(QByteArray::fromHex("01"));
    EXPECT_EQ(push->deviceToken(), u"01"_s);

    QStringList handed;
    push->setTokenHandler([&](const QString& token) { handed.append(token); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Q_EMIT platform.tokenReceived(c.bytes);
        EXPECT_EQ(push->deviceToken(), c.text);
        EXPECT_EQ(handed.takeLast(), c.text);
    }
    EXPECT_TRUE(handed.isEmpty());
}

TEST_F(PlatformPushCoordinatorTest, ThePrimerStaysAwayForSevenDaysAfterItWasPostponed)
{
    const QString key = PlatformPushCoordinator::primerSnoozeKey();
    const struct {
        const char* name;
        QVariant stored;
        bool snoozed;
    } cases[] = {
        {"never postponed", QVariant(), false},
        {"until now exactly", clock.now(), false},
        {"until a second from now", clock.now().addSecs(1), true},
        {"a number is no date", QVariant(clock.now().addSecs(60).toSecsSinceEpoch()), false},
        {"a text is no date", clock.now().addSecs(60).toString(Qt::ISODate), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        preferences->setValue(key, c.stored);
        if (!c.stored.isValid())
            preferences->remove(key);
        EXPECT_EQ(push->primerSnoozed(), c.snoozed);
    }

    push->snoozePrimer();
    EXPECT_EQ(QSettings(preferences->fileName(), QSettings::IniFormat).value(key), clock.now().addSecs(604'800));
    EXPECT_TRUE(push->primerSnoozed());
    clock.advance(604'799s);
    EXPECT_TRUE(push->primerSnoozed());
    clock.advance(1s);
    EXPECT_FALSE(push->primerSnoozed());
}

TEST_F(PlatformPushCoordinatorTest, RegistersOnlyWhenAllowedAndAsksOnlyWhileUndecided)
{
    const struct {
        const char* name;
        A status;
        std::optional<A> answer; // the status after the user answered the prompt
        bool fails;
        int registeredIfAuthorized; // registerIfAuthorized() alone
        int asked;                  // requestPermissionAndRegister()
        int registered;
    } cases[] = {
        {"not determined, then granted", A::NotDetermined, A::Authorized, false, 0, 1, 1},
        {"not determined, then refused", A::NotDetermined, A::Denied, false, 0, 1, 0},
        {"not determined, the prompt fails", A::NotDetermined, std::nullopt, true, 0, 1, 0},
        {"authorized already", A::Authorized, std::nullopt, false, 1, 0, 1},
        {"provisional", A::Provisional, std::nullopt, false, 1, 0, 1},
        {"denied already", A::Denied, A::Authorized, false, 0, 0, 0},
        {"ephemeral", A::Ephemeral, A::Authorized, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform.statuses = {c.status};
        platform.granted = c.answer;
        platform.requestFails = c.fails;
        platform.registrations = 0;
        platform.requests = 0;
        testing::await(push->registerIfAuthorized());
        EXPECT_EQ(platform.registrations, c.registeredIfAuthorized);

        platform.registrations = 0;
        testing::await(push->requestPermissionAndRegister());
        EXPECT_EQ(platform.requests, c.asked);
        EXPECT_EQ(platform.registrations, c.registered);
    }
}

} // namespace
} // namespace marovelle::testing
