#include "mainviewtestfixture.h"
#include "realtime/printjobevent.h"

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
using State = MainViewController::State;
}

TEST_F(MainViewTest, EveryLoopStartsWithTheShellForTheSelectedWorkspace)
{
    printing.remoteAllowed = {u"ws-own"_s};
    signIn();
    makeController();
    ASSERT_EQ(controller->state(), State::Shell);

    // At once: the models of the workspace, the realtime connection and workspace, the printing and the
    // order statuses.
    EXPECT_EQ(models.made, (QStringList{u"feed"_s, u"internal:internal-ws-own"_s, u"calls"_s}));
    EXPECT_EQ(models.caches, (QList<ListCache*>{cache.get()}));
    EXPECT_EQ(hub.activeRuns, 1);
    EXPECT_EQ(hub.runApi, &session->api());
    EXPECT_EQ(hub.used, (QStringList{u"ws-own"_s}));
    EXPECT_EQ(orderStatuses.loads, (QStringList{u"ws-own"_s}));
    EXPECT_EQ(printing.used, (QStringList{u"ws-own/Tiệm Bánh Lan"_s}));
    EXPECT_EQ(printing.syncs, (QStringList{u"ws-own:on"_s}));
    EXPECT_EQ(printing.activeHeartbeats, 1);
    EXPECT_EQ(printing.autoPrints, (QStringList{u"ws-own:view"_s}));
    EXPECT_EQ(printing.activeAutoPrints, 1);
    EXPECT_EQ(hub.handlersSet, 1);

    // The internal chat and call lists load at once; the feed first waits up to 3 s for the inbox.
    EXPECT_EQ(internalModel()->reloads, 1);
    EXPECT_EQ(callModel()->reloads, 1);
    EXPECT_EQ(feedModel()->reloads, 0);
    clock.advance(2900ms);
    EXPECT_EQ(feedModel()->reloads, 0);
    clock.advance(100ms);
    EXPECT_EQ(feedModel()->reloads, 1);
    // With it the session's workspace list (the login reply); the feed's sleep runs from the turn's start.
    ASSERT_TRUE(spinUntil([&] { return requestCount("POST", u"/api/auth/login"_s) == 2; })); // sign-in, refresh
    EXPECT_EQ(sleepsOn(RealtimeTopic::Conversations), 1);

    // Without a realtime connection: 8 s for the feed and internal chats, 5 s for the calls.
    EXPECT_EQ(sleepsOn(RealtimeTopic::InternalChat), 1);
    EXPECT_EQ(hub.sleeps.first().duration, 8s);
    clock.advance(2000ms); // 5 s since the calls loaded
    EXPECT_EQ(callModel()->reloads, 2);
    clock.advance(3000ms); // 8 s since the internal chats loaded
    EXPECT_EQ(internalModel()->reloads, 2);
    EXPECT_EQ(feedModel()->reloads, 1);
    clock.advance(3000ms); // 8 s since the feed loaded (once its workspace list is back)
    EXPECT_TRUE(spinUntil([&] { return feedModel()->reloads == 2; }));
    ASSERT_TRUE(spinUntil([&] { return sleepsOn(RealtimeTopic::Conversations) == 2; }));
    EXPECT_EQ(requestCount("POST", u"/api/auth/login"_s), 2); // at most once a minute
    EXPECT_EQ(hub.runsStarted, 1);
    EXPECT_EQ(orderStatuses.loads.size(), 1);
}

TEST_F(MainViewTest, AConnectedHubLetsTheListsSleepThirtySeconds)
{
    hub.isConnected = true;
    signIn();
    session->setInboxLoaded(true);
    makeController();
    ASSERT_TRUE(spinUntil([&] { return sleepsOn(RealtimeTopic::Conversations) == 1; }));
    ASSERT_EQ(sleepsOn(RealtimeTopic::InternalChat), 1);
    for (const SleepRecord& sleep : hub.sleeps)
        EXPECT_EQ(sleep.duration, 30s);

    // The period is chosen again before every sleep.
    hub.isConnected = false;
    clock.advance(30s);
    EXPECT_EQ(hub.sleeps.last().duration, 8s);
}

TEST_F(MainViewTest, TheBackgroundStopsPollingAndTheConnectionUntilTheWindowReturns)
{
    signIn();
    session->setInboxLoaded(true);
    makeController();
    ASSERT_TRUE(spinUntil([&] { return feedModel() && feedModel()->reloads == 1; }));
    ShellModel* feed = controller->feed();
    const int sleepsBefore = int(hub.sleeps.size());

    controller->setWindowVisibility(QWindow::Hidden);
    EXPECT_EQ(controller->scenePhase(), ScenePhase::Background);
    QCoreApplication::processEvents();
    EXPECT_EQ(hub.activeRuns, 0);
    EXPECT_EQ(printing.activeHeartbeats, 0);
    EXPECT_EQ(printing.activeAutoPrints, 0);
    clock.advance(60s);
    EXPECT_EQ(feedModel()->reloads, 1);
    EXPECT_EQ(internalModel()->reloads, 1);
    EXPECT_EQ(callModel()->reloads, 1);
    EXPECT_EQ(hub.sleeps.size(), sleepsBefore);
    // Not keyed by the phase: neither told again nor loaded again.
    EXPECT_EQ(hub.used.size(), 1);
    EXPECT_EQ(orderStatuses.loads.size(), 1);

    // Back in use: everything starts again over the same models.
    session->setInboxLoaded(false);
    controller->setWindowVisibility(QWindow::Maximized);
    EXPECT_EQ(hub.activeRuns, 1);
    EXPECT_EQ(hub.runsStarted, 2);
    EXPECT_EQ(printing.activeHeartbeats, 1);
    EXPECT_EQ(controller->feed(), feed);
    EXPECT_EQ(models.made.size(), 3);
    EXPECT_EQ(internalModel()->reloads, 2);
    clock.advance(2900ms); // the feed waits for the inbox again
    EXPECT_EQ(feedModel()->reloads, 1);
    clock.advance(100ms);
    EXPECT_EQ(feedModel()->reloads, 2);
}

// This desktop has no push: a minimised window is the one that hears what arrives and tells the member.
TEST_F(MainViewTest, AMinimisedWindowStopsPollingButKeepsItsConnection)
{
    signIn();
    session->setInboxLoaded(true);
    makeController();
    ASSERT_TRUE(spinUntil([&] { return feedModel() && feedModel()->reloads == 1; }));
    ASSERT_EQ(hub.activeRuns, 1);

    controller->setWindowVisibility(QWindow::Minimized);
    EXPECT_EQ(controller->scenePhase(), ScenePhase::Inactive);
    QCoreApplication::processEvents();
    EXPECT_EQ(hub.activeRuns, 1);
    EXPECT_EQ(hub.runsStarted, 1);
    EXPECT_EQ(printing.activeHeartbeats, 0);
    EXPECT_EQ(printing.activeAutoPrints, 0);
    clock.advance(60s);
    EXPECT_EQ(feedModel()->reloads, 1);
    EXPECT_EQ(internalModel()->reloads, 1);
    EXPECT_EQ(callModel()->reloads, 1);

    // Back on screen over the same connection; the lists refresh again.
    controller->setWindowVisibility(QWindow::Windowed);
    EXPECT_EQ(hub.runsStarted, 1);
    EXPECT_EQ(hub.activeRuns, 1);
    EXPECT_EQ(internalModel()->reloads, 2);
    EXPECT_EQ(printing.activeHeartbeats, 1);
}

TEST_F(MainViewTest, AWorkspaceSwitchRestartsTheLoopsWithThatWorkspacesModels)
{
    signIn();
    session->setInboxLoaded(true);
    makeController();
    ShellModel* ownFeed = controller->feed();
    ShellModel* ownCalls = controller->calls();
    ShellModel* ownInternal = controller->internalChats();

    switchTo(u"ws-team"_s);
    // The new workspace lacks "chat:use": no internal chat list for it.
    EXPECT_EQ(models.made, (QStringList{u"feed"_s, u"internal:internal-ws-own"_s, u"calls"_s, u"feed"_s, u"calls"_s}));
    EXPECT_NE(controller->feed(), ownFeed);
    EXPECT_NE(controller->calls(), ownCalls);
    EXPECT_EQ(hub.used, (QStringList{u"ws-own"_s, u"ws-team"_s}));
    EXPECT_EQ(hub.activeRuns, 1);
    EXPECT_EQ(orderStatuses.loads, (QStringList{u"ws-own"_s, u"ws-team"_s}));
    EXPECT_EQ(printing.used.last(), u"ws-team/Cửa hàng Phố Huế"_s);
    EXPECT_EQ(printing.syncs.last(), u"ws-team:off"_s);
    EXPECT_EQ(printing.autoPrints.last(), u"ws-team:view"_s);
    EXPECT_EQ(printing.activeHeartbeats, 1);
    EXPECT_EQ(printing.activeAutoPrints, 1);

    // Back: the feed and the calls are made again (their models belonged to the other workspace); the internal
    // chat list was never made for the other one, so the one of this workspace carries on.
    switchTo(u"ws-own"_s);
    EXPECT_EQ(models.made.mid(5), (QStringList{u"feed"_s, u"calls"_s}));
    EXPECT_EQ(controller->internalChats(), ownInternal);
    EXPECT_EQ(internalModel()->reloads, 2);
}

TEST_F(MainViewTest, PlaceholderStatesRunNoLoopUntilTheShellShows)
{
    grantInWorkspace(u"ws-team"_s, {u"orders:view"_s});
    signIn(u"ws-team"_s);
    makeController();
    ASSERT_EQ(controller->state(), State::NoPermission);
    clock.advance(60s);
    EXPECT_TRUE(models.made.isEmpty());
    EXPECT_EQ(hub.runsStarted, 0);
    EXPECT_TRUE(hub.used.isEmpty());
    EXPECT_TRUE(hub.sleeps.isEmpty());
    EXPECT_TRUE(orderStatuses.loads.isEmpty());
    EXPECT_TRUE(printing.used.isEmpty());
    EXPECT_EQ(requestCount("POST", u"/api/auth/login"_s), 1); // the sign-in's only

    // The workspace menu of that state leads to a workspace where the member may see the conversations.
    switchTo(u"ws-own"_s);
    EXPECT_EQ(models.made.size(), 3);
    EXPECT_EQ(hub.activeRuns, 1);
    EXPECT_EQ(hub.used, (QStringList{u"ws-own"_s}));

    // And back to the placeholder: everything stops again.
    switchTo(u"ws-team"_s, State::NoPermission);
    EXPECT_EQ(hub.activeRuns, 0);
    EXPECT_EQ(printing.activeHeartbeats, 0);
    const int reloads = internalModel()->reloads;
    clock.advance(60s);
    EXPECT_EQ(internalModel()->reloads, reloads);
}

TEST_F(MainViewTest, RemotePrintJobsGoToThePrintingFeatureWithTheSessionsClient)
{
    signIn();
    makeController();
    ASSERT_TRUE(hub.printJobHandler);
    const PrintJobEvent job(u"job-1"_s, u"o-1"_s, {}, u"receipt"_s, 1, std::nullopt, {});
    hub.printJobHandler(job);
    ASSERT_EQ(printing.handled.size(), 1);
    EXPECT_EQ(printing.handled.first(), &job);
    EXPECT_EQ(printing.handledApi, &session->api());
}

TEST_F(MainViewTest, ANotificationInFrontRefreshesTheFeedAtOnce)
{
    signIn();
    makeController();
    EXPECT_EQ(feedModel()->reloads, 0); // still waiting for the inbox
    controller->inboxRefreshRequested();
    ASSERT_TRUE(spinUntil([&] { return feedModel()->reloads == 1; }));
}

TEST_F(MainViewTest, AnAnnouncementDuringAReloadBringsAnotherReload)
{
    hub.isConnected = true;
    models.clock = &clock;
    models.reloadTakes = 5s;
    signIn();
    session->setInboxLoaded(true);
    makeController();
    ASSERT_TRUE(spinUntil([&] { return feedModel()->reloads == 1 && internalModel()->reloads == 1; }));

    // A second customer message, announced while the first reload's answer is still on its way: that answer
    // may not hold it, so the badge must not wait for the next announcement or the 30 s period.
    hub.announce(RealtimeTopic::Conversations);
    hub.announce(RealtimeTopic::InternalChat);
    clock.advance(5s);
    EXPECT_TRUE(spinUntil([&] { return feedModel()->reloads == 2; }));
    EXPECT_TRUE(spinUntil([&] { return internalModel()->reloads == 2; }));

    // Nothing announced during those: the lists sleep their period.
    clock.advance(5s);
    QCoreApplication::processEvents();
    EXPECT_EQ(feedModel()->reloads, 2);
    EXPECT_EQ(internalModel()->reloads, 2);
    hub.announce(RealtimeTopic::Conversations);
    EXPECT_TRUE(spinUntil([&] { return feedModel()->reloads == 3; }));
    EXPECT_EQ(internalModel()->reloads, 2);
}

TEST_F(MainViewTest, TheMainViewGoingAwayEndsItsLoops)
{
    signIn();
    session->setInboxLoaded(true);
    makeController();
    ASSERT_EQ(hub.activeRuns, 1);
    controller.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(hub.activeRuns, 0);
    EXPECT_EQ(printing.activeHeartbeats, 0);
    EXPECT_EQ(printing.activeAutoPrints, 0);
    clock.advance(60s); // no sleeper of a gone loop wakes into it
}
