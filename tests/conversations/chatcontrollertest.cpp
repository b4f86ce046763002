/*
 * Checks a chat controller from opening to closing against a fake service. Opening loads or
 * refreshes the messages, after which a loop sleeps on the hub and refreshes each time it wakes;
 * closing settles the inbox row's unread count and the visible conversation. The tests create and
 * destroy controllers with open() and close(). They step the loop by waiting for a recorded sleep
 * and advancing the clock by its duration, and judge it by the GET requests that reached the
 * service.
 */
#include "conversations/chatviewmodel.h"
#include "conversations/inboxviewmodel.h"
#include "fakes/conversationreplies.h"
#include "fakes/fakepushplatform.h"
#include "conversations/chatcontroller.h"
#include "conversations/conversationstate.h"
#include "push/platformpushcoordinator.h"
#include "push/pushrouter.h"
#include "session/sessiontestfixture.h"
#include "shell/shellfakes.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;
using std::chrono::seconds;

namespace {

const QString chatId = fakes::ConversationReplies::conversationId();
// Built from chatId, so it must stay below it: variables of one file are initialised from top to
// bottom.
const QString messagesPath = u"/api/conversations/"_s + chatId + u"/messages"_s;

// A signed-in session on the fake service with the conversation endpoints, its inbox listing the chat with
// unread messages, and chat controllers over a hub that sleeps on the test's clock.
class ChatControllerTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        fakes::ConversationReplies::install(service);
        // A failed sign-in ends the set-up here, before anything is built on a session that is not
        // there.
        ASSERT_NO_FATAL_FAILURE(signInToWorkspace());
        inbox = std::make_unique<InboxViewModel>(nullptr, nullptr, std::nullopt);
        Conversation row = fakes::ConversationReplies::conversation();
        // The count starts above zero so that a test can tell an untouched row from one that was
        // copied to or zeroed.
        row.unreadCount = 4;
        inbox->conversationModel()->setRows({row});
        pushCoordinator = std::make_unique<PlatformPushCoordinator>(platform, *preferences, clock);
    }
    void TearDown() override
    {
        // The controllers hold plain pointers to the inbox, hub and session, so they go first, and
        // posted events run before the base class takes the session down.
        controllers.clear();
        QCoreApplication::processEvents();
        SessionTest::TearDown();
    }

    // The reference stays good while more chats are opened, because the vector owns pointers and
    // only those move when it grows. It ends with close().
    ChatController& open(const QString& id = chatId)
    {
        MainViewServices services;
        services.clock = &clock;
        services.cache = cache.get();
        services.realtime = &hub;
        auto controller = std::make_unique<ChatController>(services, pushCoordinator.get());
        controller->setInbox(inbox.get());
        controller->setChatId(id);
        // The session comes last, when the inbox and the chat id are already in place.
        controller->setSession(session.get());
        controllers.push_back(std::move(controller));
        return *controllers.back();
    }
    // Leaving a chat is the destruction of its controller, so the caller's reference must not be
    // used afterwards.
    void close(ChatController& controller)
    {
        std::erase_if(controllers, [&](const auto& c) { return c.get() == &controller; });
    }

    int messageReads() const { return int(service.requestsTo("GET", messagesPath).size()); }
    // Sleeps are counted from the start of the test and not taken off the list on waking, so the
    // second round is awaited with 2, not with 1 again.
    bool sleepsReach(int count) { return spinUntil([&] { return int(hub.sleeps.size()) >= count; }); }
    const Conversation& row() const { return inbox->conversations().first(); }

    FakeHub hub{clock};
    fakes::FakePushPlatform platform;
    std::unique_ptr<PlatformPushCoordinator> pushCoordinator;
    std::unique_ptr<InboxViewModel> inbox;
    // Declared last so that it is destroyed first, before the members the controllers point to.
    std::vector<std::unique_ptr<ChatController>> controllers;
};

TEST_F(ChatControllerTest, LoadsWithoutCacheRefreshesWithCacheAndSleepsOnConversations)
{
    struct Case {
        const char* name;
        bool cached;
    };
    // The case without a cache runs first, since a finished load stores its messages under the
    // same key and would spoil it.
    for (const Case& c : {Case{"no cache", false}, Case{"cached", true}}) {
        SCOPED_TRACE(c.name);
        if (c.cached)
            cache->save(fakes::ConversationReplies::messages().data, ChatViewModel::cacheKey(chatId));
        // The gate holds the reply back, which gives the checks below a stable moment while the
        // request is under way.
        fakes::ReplyGate gate;
        service.on("GET", messagesPath, fakes::FakeReply::json(fakes::ConversationReplies::messagesJson()).heldBy(gate));
        ChatController& chat = open();
        ASSERT_TRUE(gate.waitForArrivals(1));
        // A load over an empty list shows the spinner; a refresh over cached messages never does.
        EXPECT_EQ(chat.model()->isLoading(), !c.cached);
        EXPECT_EQ(chat.model()->messages().isEmpty(), !c.cached);
        gate.release();
        ASSERT_TRUE(sleepsReach(1));
        EXPECT_EQ(chat.model()->messages().size(), 3);
        EXPECT_EQ(chat.rows()->rowCount(), 4); // a day separator and three messages
        EXPECT_EQ(hub.sleeps.last().topics, QList<RealtimeTopic>{RealtimeTopic::Conversations});
        close(chat);
        // Without clearing, the first chat's sleep would satisfy the next case's wait at once.
        hub.sleeps.clear();
        // The gate belongs to this pass only, so a plain reply takes the place of the held one
        // before the gate goes out of scope.
        service.on("GET", messagesPath, fakes::FakeReply::json(fakes::ConversationReplies::messagesJson()));
    }
}

TEST_F(ChatControllerTest, SleepsByConnectionStateAndCopiesBackOnlyAfterLoopRefreshes)
{
    ChatController& chat = open();
    ASSERT_TRUE(sleepsReach(1));
    // The first load marked the chat read, but only the loop's refreshes are copied into the inbox row.
    ASSERT_TRUE(spinUntil([&] { return chat.conversation()->conversation().unreadCount == 0; }));
    EXPECT_EQ(row().unreadCount, 4);
    struct Case {
        const char* name;
        bool connected;
        seconds period;
    };
    int sleeps = 1;
    for (const Case& c : {Case{"offline", false, seconds(3)}, Case{"connected", true, seconds(30)}}) {
        SCOPED_TRACE(c.name);
        // The connection state is changed before the loop wakes, because it decides the length of
        // the following sleep. Offline, the second sleep lasts 3 seconds; advancing by those 3
        // while connected starts a third of 30.
        hub.isConnected = c.connected;
        const int before = messageReads();
        clock.advance(hub.sleeps.last().duration);
        // The next sleep starts with the refresh; the refresh's request follows.
        ASSERT_TRUE(sleepsReach(++sleeps));
        ASSERT_TRUE(service.waitForRequestsTo("GET", messagesPath, before + 1));
        EXPECT_EQ(messageReads(), before + 1);
        EXPECT_EQ(hub.sleeps.last().duration, c.period);
    }
    // The copy follows the refresh's reply, which comes after the sleep was recorded, so it has to
    // be waited for.
    EXPECT_TRUE(spinUntil([&] { return row().unreadCount == 0; }));
    EXPECT_EQ(row().status, chat.conversation()->conversation().status);
    // Nothing but the unread count and the status is copied.
    EXPECT_EQ(row().contactName, fakes::ConversationReplies::conversation().contactName);
}

TEST_F(ChatControllerTest, LeavingZeroesTheUnreadCountEvenWithoutARefresh)
{
    // With each message request failing, no refresh can copy a count, so the zero at the end can
    // come only from closing. The loop still reaches its sleep after the failure.
    service.on("GET", messagesPath, fakes::FakeReply::json(500, R"({"error":"down"})"));
    ChatController& chat = open();
    ASSERT_TRUE(sleepsReach(1));
    EXPECT_EQ(row().unreadCount, 4);
    close(chat);
    EXPECT_EQ(row().unreadCount, 0);
}

TEST_F(ChatControllerTest, ChatAThenBLeavesBVisible)
{
    ChatController& a = open(chatId);
    EXPECT_EQ(pushCoordinator->visibleConversationId(), chatId);
    ChatController& b = open(u"c-khac"_s);
    EXPECT_EQ(pushCoordinator->visibleConversationId(), u"c-khac"_s);
    // A controller gives up the visible conversation only if it is still its own. Closing the
    // older chat after the newer one opened must not clear the newer one's id, or its pushes would
    // be treated as for a chat nobody sees.
    close(a);
    EXPECT_EQ(pushCoordinator->visibleConversationId(), u"c-khac"_s);
    close(b);
    EXPECT_FALSE(pushCoordinator->visibleConversationId().has_value());
}

TEST_F(ChatControllerTest, OneRefreshPerTick)
{
    open();
    ASSERT_TRUE(sleepsReach(1));
    const int before = messageReads();
    Q_EMIT session->pushRouter().inboxRefreshTickChanged();
    ASSERT_TRUE(service.waitForRequestsTo("GET", messagesPath, before + 1));
    // The next request shows that the tick added exactly one.
    clock.advance(hub.sleeps.last().duration);
    // Waiting for one request cannot reveal a second. One more round is therefore run, and the
    // total must be exactly two: one from the tick and one from the clock.
    ASSERT_TRUE(sleepsReach(2));
    ASSERT_TRUE(service.waitForRequestsTo("GET", messagesPath, before + 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(messageReads(), before + 2);
}

TEST_F(ChatControllerTest, CapabilitiesAskedOnlyWhileUnknown)
{
    session->capabilitiesObject()->clear();
    // Counted from here, since signing in may already have asked.
    const int before = capabilities.asks;
    open();
    ASSERT_TRUE(spinUntil([&] { return capabilities.asks == before + 1; }));
    // The answer must have arrived before the values are set by hand, so that it cannot overwrite
    // them later.
    ASSERT_TRUE(spinUntil([&] { return session->capabilities().hasAssistant().has_value(); }));
    session->capabilitiesObject()->set(true, false);
    open(u"c-khac"_s);
    // The clock has not moved, so the second sleep belongs to the second chat and shows that it
    // got through its opening without asking.
    ASSERT_TRUE(sleepsReach(2));
    EXPECT_EQ(capabilities.asks, before + 1);
}

} // namespace
