/*
 * Drives the inbox controller through its refresh loop, with a hub that records every sleep and
 * ends it by the test's clock, so no period passes in real time. A test waits for the n-th sleep
 * to know that the loop has come to rest, then compares the requests logged by the fake service.
 * Window visibility, size class, the push tick and the pending conversation id are the inputs.
 * Special replies and cached rows have to be in place before makeController, because the first
 * load follows from it.
 */
#include "fakes/conversationreplies.h"
#include "conversations/inboxcontroller.h"
#include "conversations/inboxviewmodel.h"
#include "push/pushrouter.h"
#include "session/sessiontestfixture.h"
#include "shell/shellfakes.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;
using std::chrono::seconds;

namespace {

const QString listPath = u"/api/conversations"_s;

// A signed-in session on the fake service with the conversation endpoints, and an inbox controller of its
// workspace over a hub that sleeps on the test's clock.
class InboxControllerTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        fakes::ConversationReplies::install(service);
        // A fatal assertion inside the helper only leaves the helper. The macro carries it on and
        // stops the setup here, before a test uses a session that was never signed in.
        ASSERT_NO_FATAL_FAILURE(signInToWorkspace());
    }
    void TearDown() override
    {
        // The controller was given plain pointers to the session, cache, clock and hub, so it has
        // to go while they still exist. Events already posted are then processed before the base
        // fixture takes the session down.
        controller.reset();
        QCoreApplication::processEvents();
        SessionTest::TearDown();
    }

    void makeController(bool regular = true)
    {
        MainViewServices services;
        services.clock = &clock;
        services.cache = cache.get();
        services.realtime = &hub;
        controller = std::make_unique<InboxController>(services);
        // The size class is set before the workspace is known, because changing it later restarts
        // the loop and would add a list request to the counts.
        controller->setRegular(regular);
        controller->setSession(session.get());
        controller->setWorkspaceId(session->workspaceId());
    }

    // The three counters run over the whole test, so a check either names the total so far or
    // compares with a count taken earlier.
    int lists() const { return int(service.requestsTo("GET", listPath).size()); }
    int fetchesOf(const QString& id) const { return int(service.requestsTo("GET", listPath + u'/' + id).size()); }
    int prefetches() const { return int(service.requestsTo("GET", u"/api/conversations/*/messages"_s).size()); }
    // Passes at the count or above, so a test that must rule out extra requests follows it with an
    // exact comparison of lists().
    bool listsReach(int count) { return spinUntil([&] { return lists() >= count; }); }
    // Until the loop sleeps again (the n-th sleep in all).
    bool sleepsReach(int count) { return spinUntil([&] { return int(hub.sleeps.size()) >= count; }); }
    PushRouter& push() { return session->pushRouter(); }

    // Declared before the controller and therefore destroyed after it, since the controller holds
    // its address.
    FakeHub hub{clock};
    std::unique_ptr<InboxController> controller;
};

TEST_F(InboxControllerTest, FirstLoadReloadsThenMarksLoadedAndPrefetchesOnce)
{
    makeController();
    ASSERT_TRUE(sleepsReach(1));
    EXPECT_EQ(lists(), 1);
    EXPECT_TRUE(session->inboxLoaded());
    EXPECT_EQ(controller->model()->conversations().size(), 2);
    // Both listed conversations are prefetched, once.
    ASSERT_TRUE(spinUntil([&] { return prefetches() == 2; }));

    // Background and back: one immediate refresh, no second prefetch, the flag stays.
    controller->setWindowVisibility(QWindow::Minimized);
    controller->setWindowVisibility(QWindow::Windowed);
    ASSERT_TRUE(sleepsReach(2));
    EXPECT_EQ(lists(), 2);
    // Still the two from the first load, one for each listed conversation. Had the return to the
    // foreground prefetched again, there could be up to four.
    EXPECT_EQ(prefetches(), 2);
}

TEST_F(InboxControllerTest, FailedFirstLoadStillMarksLoadedWithNothingToPrefetch)
{
    service.on("GET", listPath, fakes::FakeReply::json(500, R"({"error":"down"})"));
    makeController();
    ASSERT_TRUE(sleepsReach(1));
    EXPECT_TRUE(session->inboxLoaded());
    EXPECT_TRUE(controller->model()->hasError());
    // Gives a wrongly queued prefetch the chance to go out, so that the zero below means more than
    // having looked too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(prefetches(), 0);
}

TEST_F(InboxControllerTest, CachedListRefreshesInBackgroundWithoutSpinner)
{
    // One cached row against two served ones shows which source is listed: the count is 1 while
    // the gate holds the reply and 2 once it is released. The key has to be the one the controller
    // forms from the workspace id.
    cache->save(QList<Conversation>{fakes::ConversationReplies::conversation()}, u"inbox-"_s + session->workspaceId());
    fakes::ReplyGate gate;
    service.on("GET", listPath, fakes::FakeReply::json(fakes::ConversationReplies::conversationsJson()).heldBy(gate));
    makeController();
    ASSERT_TRUE(gate.waitForArrivals(1));
    EXPECT_FALSE(controller->model()->isLoading()); // a reload over an empty list would show the spinner
    EXPECT_EQ(controller->model()->conversations().size(), 1);
    gate.release();
    ASSERT_TRUE(sleepsReach(1));
    EXPECT_EQ(controller->model()->conversations().size(), 2);
}

TEST_F(InboxControllerTest, SleepsByConnectionStateOnConversationsAndRefreshesAfterEach)
{
    struct Case {
        const char* name;
        bool connected;
        seconds period;
    };
    const Case cases[] = {{"offline", false, seconds(6)}, {"connected", true, seconds(30)}};
    makeController();
    ASSERT_TRUE(sleepsReach(1));
    int sleeps = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set while the previous sleep still runs, so it affects only the choice of the next one.
        // In the connected case the clock advances by the 6 seconds chosen offline, and the sleep
        // that follows lasts 30.
        hub.isConnected = c.connected;
        const int before = lists();
        clock.advance(hub.sleeps.last().duration); // ends the sleep in progress (its period chosen earlier)
        ASSERT_TRUE(sleepsReach(++sleeps)); // the next sleep starts with the refresh
        ASSERT_TRUE(listsReach(before + 1));
        EXPECT_EQ(lists(), before + 1);
        EXPECT_EQ(hub.sleeps.last().duration, c.period);
        EXPECT_EQ(hub.sleeps.last().topics, QList<RealtimeTopic>{RealtimeTopic::Conversations});
    }
}

TEST_F(InboxControllerTest, BackgroundStopsTheLoopAndATickRefreshesOnce)
{
    makeController();
    ASSERT_TRUE(sleepsReach(1));
    controller->setWindowVisibility(QWindow::Hidden);
    const int before = lists();
    // Longer than both periods of 6 and 30 seconds, so a loop that was still running would have
    // asked for the list again.
    clock.advance(seconds(60));
    QCoreApplication::processEvents();
    EXPECT_EQ(lists(), before);

    // A notification in the foreground: one background refresh, whatever the loop does.
    Q_EMIT push().inboxRefreshTickChanged();
    // The window is still hidden and the loop stopped, so the additional request can come only
    // from the tick.
    ASSERT_TRUE(listsReach(before + 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(lists(), before + 1);
}

TEST_F(InboxControllerTest, SizeClassChangeRestartsTheLoopWithAnImmediateRefresh)
{
    makeController();
    ASSERT_TRUE(sleepsReach(1));
    controller->setRegular(false);
    ASSERT_TRUE(sleepsReach(2));
    EXPECT_EQ(lists(), 2);
    // The old loop's sleep ended with it: one period gives one refresh.
    clock.advance(seconds(6));
    // Had the first sleep survived the restart, the same six seconds would have ended both sleeps
    // and brought a fourth list request.
    ASSERT_TRUE(sleepsReach(3));
    ASSERT_TRUE(listsReach(3));
    QCoreApplication::processEvents();
    EXPECT_EQ(lists(), 3);
}

TEST_F(InboxControllerTest, SecondPendingIdCancelsTheFirstFetchWithoutClearing)
{
    fakes::ReplyGate first;
    service.on("GET", listPath + u"/c-first"_s, fakes::FakeReply::json(fakes::ConversationReplies::conversationJson()).heldBy(first));
    makeController();
    ASSERT_TRUE(sleepsReach(1));
    push().setPendingConversationId(u"c-first"_s);
    // The first fetch must really be under way before the second id arrives, otherwise there would
    // be nothing to cancel.
    ASSERT_TRUE(first.waitForArrivals(1));
    push().setPendingConversationId(u"c-second"_s);
    ASSERT_TRUE(spinUntil([&] { return !push().pendingConversationId().has_value(); }));
    EXPECT_EQ(fetchesOf(u"c-second"_s), 1);
    EXPECT_TRUE(controller->hasSelection());
    // The first answer arrives after the second id has been dealt with. Processing events lets a
    // run that was not cancelled act on it, which the last check would then have a chance to
    // notice.
    first.release();
    QCoreApplication::processEvents();
    EXPECT_FALSE(push().pendingConversationId().has_value());
}

TEST_F(InboxControllerTest, ClearedOnlyWhenStillTheSameId)
{
    fakes::ReplyGate held;
    service.on("GET", listPath + u"/c-first"_s, fakes::FakeReply::json(fakes::ConversationReplies::conversationJson()).heldBy(held));
    makeController();
    ASSERT_TRUE(sleepsReach(1));
    push().setPendingConversationId(u"c-first"_s);
    ASSERT_TRUE(held.waitForArrivals(1));
    // Set and cleared elsewhere during the fetch: the run is cancelled and leaves a later id alone.
    push().setPendingConversationId(std::nullopt);
    QCoreApplication::processEvents();
    held.release();
    QCoreApplication::processEvents();
    // The released reply carried a valid conversation, so a missing selection shows that the
    // cancelled run ignored it.
    EXPECT_FALSE(controller->hasSelection());
}

} // namespace
