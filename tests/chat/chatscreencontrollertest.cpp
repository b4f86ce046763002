// Both chats' open-chat controllers on the kit's ChatScreenController: the first load, then a refresh after
// every sleep on the hub, paced by the connection state and woken by the chat's own events only, and no loop
// while the window is hidden. Each row drives one chat's adapter over its own endpoints on the fake service.

#include "bothchatssession.h"
#include "conversations/chatcontroller.h"
#include "conversations/chatviewmodel.h"
#include "conversations/inboxviewmodel.h"
#include "internalchat/apiinternalchatservice.h"
#include "internalchat/internalchatcontroller.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;
using std::chrono::seconds;

namespace {

// Both chats' endpoints with an internal group chat of the signed-in member holding one message.
class ChatScreenControllerTest : public BothChatScreens {
public:
    int reads(const QString& path) const { return int(service.requestsTo("GET", path).size()); }
    bool sleepsReach(int count) { return spinUntil([&] { return int(hub.sleeps.size()) >= count; }); }
};

// One chat's screen as a row of the table drives it.
struct ScreenDriver {
    const char* name;
    std::function<ChatScreenController*(ChatScreenControllerTest&)> open;
    std::function<QString(ChatScreenControllerTest&)> messagesPath;
    std::function<int(ChatScreenControllerTest&)> loaded; // messages the chat's model holds
    RealtimeTopic topic;
    RealtimeTopic otherTopic;
};

const ScreenDriver screenDrivers[] = {
    {"customer", [](ChatScreenControllerTest& t) -> ChatScreenController* { return &t.openCustomerChat(); },
     [](ChatScreenControllerTest&) {
         return u"/api/conversations/"_s + fakes::ConversationReplies::conversationId() + u"/messages"_s;
     },
     [](ChatScreenControllerTest& t) { return int(static_cast<ChatController*>(t.screen.get())->model()->messages().size()); },
     RealtimeTopic::Conversations, RealtimeTopic::InternalChat},
    {"internal", [](ChatScreenControllerTest& t) -> ChatScreenController* { return &t.openInternalChat(); },
     [](ChatScreenControllerTest& t) { return u"/api/internal-chats/"_s + t.internalChat + u"/messages"_s; },
     [](ChatScreenControllerTest& t) {
         return int(static_cast<InternalChatController*>(t.screen.get())->model()->messages().size());
     },
     RealtimeTopic::InternalChat, RealtimeTopic::Conversations},
};

TEST_F(ChatScreenControllerTest, LoadsThenRefreshesAfterEverySleepByConnectionState)
{
    for (const ScreenDriver& chat : screenDrivers) {
        SCOPED_TRACE(chat.name);
        hub.sleeps.clear();
        hub.isConnected = false;
        ChatScreenController* screen = chat.open(*this);
        ASSERT_TRUE(sleepsReach(1));
        EXPECT_GT(chat.loaded(*this), 0);
        EXPECT_FALSE(screen->newestMessageId().isEmpty());
        EXPECT_EQ(hub.sleeps.last().topics, QList<RealtimeTopic>{chat.topic});
        const QString path = chat.messagesPath(*this);
        const struct {
            const char* name;
            bool connected;
            seconds period;
        } states[] = {{"offline", false, seconds(3)}, {"connected", true, seconds(30)}};
        int sleeps = 1;
        for (const auto& state : states) {
            SCOPED_TRACE(state.name);
            hub.isConnected = state.connected;
            const int before = reads(path);
            clock.advance(hub.sleeps.last().duration);
            // The next sleep starts with the refresh; the refresh's request follows.
            ASSERT_TRUE(sleepsReach(++sleeps));
            ASSERT_TRUE(service.waitForRequestsTo("GET", path, before + 1));
            EXPECT_EQ(hub.sleeps.last().duration, state.period);
        }
        this->screen.reset();
    }
}

// An event of the chat's own topic wakes the loop at once; another chat's events leave it asleep.
TEST_F(ChatScreenControllerTest, OnlyTheChatsOwnEventsWakeIt)
{
    for (const ScreenDriver& chat : screenDrivers) {
        SCOPED_TRACE(chat.name);
        hub.sleeps.clear();
        chat.open(*this);
        ASSERT_TRUE(sleepsReach(1));
        const QString path = chat.messagesPath(*this);
        const int before = reads(path);
        hub.announce(chat.otherTopic);
        QCoreApplication::processEvents();
        EXPECT_EQ(hub.sleeps.size(), 1);
        hub.announce(chat.topic);
        ASSERT_TRUE(sleepsReach(2));
        ASSERT_TRUE(service.waitForRequestsTo("GET", path, before + 1));
        screen.reset();
    }
}

// A hidden window stops the loop: time passes without a refresh; shown again, the chat refreshes at once.
TEST_F(ChatScreenControllerTest, AHiddenWindowStopsTheLoop)
{
    for (const ScreenDriver& chat : screenDrivers) {
        SCOPED_TRACE(chat.name);
        hub.sleeps.clear();
        ChatScreenController* screen = chat.open(*this);
        ASSERT_TRUE(sleepsReach(1));
        const QString path = chat.messagesPath(*this);
        screen->setWindowVisibility(QWindow::Hidden);
        const int before = reads(path);
        clock.advance(seconds(60));
        QCoreApplication::processEvents();
        EXPECT_EQ(reads(path), before);
        EXPECT_EQ(hub.sleeps.size(), 1);
        screen->setWindowVisibility(QWindow::Windowed);
        ASSERT_TRUE(service.waitForRequestsTo("GET", path, before + 1));
        ASSERT_TRUE(sleepsReach(2));
        this->screen.reset();
    }
}

} // namespace
