/*
 * Tests RealtimeHub: how it fetches credentials and keeps them, backs off between attempts, and
 * wakes sleepers when a connection opens or ends or an event for their topics arrives. In the
 * fixture a ScriptedConnection takes the place of the network client, so a test opens, feeds and
 * ends attempts itself and moves a ManualClock through the waits. The end-to-end tests let the hub
 * connect to a FakeGateway instead. The last two tests put refreshLoop on top, where announcements
 * must be neither lost nor repeated.
 */
#include "api/apitestfixture.h"
#include "fakes/corereplies.h"
#include "fakes/demo/demogateway.h"
#include "fakes/fakegateway.h"
#include "foundation/clock.h"
#include "realtime/printjobevent.h"
#include "realtime/realtimeerror.h"
#include "realtime/realtimehub.h"
#include "realtime/refreshloop.h"
#include "scriptedconnection.h"
#include "testsupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;
using marovelle::fakes::CoreReplies;
using marovelle::fakes::FakeGateway;
using marovelle::fakes::FakeReply;
using marovelle::testing::ScriptedConnection;
using marovelle::testing::spinUntil;

namespace {

using Durations = QList<std::chrono::milliseconds>;

// What became of one sleeper. With neither flag set it is still asleep. It is shared with the
// coroutine, so it can be read after the scope or the hub is gone.
struct SleepState {
    bool woke = false;
    bool cancelled = false;
};

// The hub is declared after the clock and the scripted connection it uses, and the scopes after
// the hub, so that destruction in reverse order ends the coroutines first. TearDown does the same
// by hand to give them the event loop in between.
class RealtimeHubTest : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        CoreReplies::install(service);
        // The connector hands each connection attempt of the hub to `scripted`, where it waits for
        // the test to open or end it.
        hub = std::make_unique<RealtimeHub>(clock, scripted.connector());
    }

    void TearDown() override
    {
        // Cancelled work resumes from the event loop: let it finish while the hub still exists.
        sleepScope.reset();
        // After the sleepers, because the end of a run wakes whoever is still asleep.
        runScope.reset();
        for (int i = 0; i < 3; ++i)
            ScriptedConnection::flush();
    }

    // Takes the scope as an argument so that a test can have two runs on the same hub at once and
    // cancel them separately.
    void startRun(CancelScope& scope) { scope.launch([this] { return hub->run(client.get()); }); }
    void startRun() { startRun(*runScope); }

    bool waitForAttempts(qsizetype count)
    {
        return spinUntil([&] { return scripted.attempts.size() == count; });
    }
    // Counts the requests for credentials since the last clearRequests().
    qsizetype fetches() const { return service.requestsTo("GET", u"/api/auth/im"_s).size(); }

    // Starts a coroutine that sleeps on the hub, in sleepScope unless another scope is given. It
    // runs up to its first wait within this call, so a test can deliver an event or check the
    // state right after it.
    std::shared_ptr<SleepState> sleep(std::chrono::milliseconds duration, QList<RealtimeTopic> topics,
                                      CancelScope* scope = nullptr)
    {
        auto state = std::make_shared<SleepState>();
        (scope ? *scope : *sleepScope).launch([hub = hub.get(), state, duration, topics]() -> QCoro::Task<> {
            try {
                co_await hub->sleep(duration, topics);
                state->woke = true;
            } catch (const CancelledError&) {
                state->cancelled = true;
                // Thrown on, so that the scope too sees the coroutine end as cancelled.
                throw;
            }
        });
        return state;
    }

    // Opens a connection of a run already started.
    void connect()
    {
        // Starts the run itself: a test that has already called startRun() would get a second run
        // and a second attempt.
        startRun();
        ASSERT_TRUE(waitForAttempts(1));
        scripted.open();
        ASSERT_TRUE(hub->connected());
    }

    ManualClock clock;
    ScriptedConnection scripted;
    std::unique_ptr<RealtimeHub> hub;
    std::unique_ptr<CancelScope> runScope = std::make_unique<CancelScope>();
    std::unique_ptr<CancelScope> sleepScope = std::make_unique<CancelScope>();
};

std::exception_ptr lost()
{
    return std::make_exception_ptr(RealtimeError::connectionLost(u"gone"_s));
}

TEST_F(RealtimeHubTest, BacksOffWhileTheGatewayIsUnreachableAndStartsOverAfterAnOpenConnection)
{
    startRun();
    ASSERT_TRUE(waitForAttempts(1));
    EXPECT_EQ(scripted.attempts[0]->credentials, CoreReplies::realtime());
    EXPECT_EQ(service.requestsTo("GET", u"/api/auth/im"_s).first().rawQuery, "platform=mac");
    EXPECT_FALSE(hub->connected()); // the socket started, nothing opened yet

    // The wait doubles from 2 s and is capped, so that 60 s follows 32 s instead of 64 s, and then
    // stays there.
    const std::chrono::seconds waits[] = {2s, 4s, 8s, 16s, 32s, 60s, 60s};
    for (const auto wait : waits) {
        SCOPED_TRACE(wait.count());
        const qsizetype before = scripted.attempts.size();
        scripted.end(lost());
        // Exactly one sleeper on the clock: the back-off, with nothing left over from earlier
        // rounds.
        EXPECT_EQ(clock.pendingDurations(), Durations{wait});
        // One millisecond short of the wait there must be no new attempt, and the last millisecond
        // brings it.
        clock.advance(wait - 1ms);
        EXPECT_EQ(scripted.attempts.size(), before);
        clock.advance(1ms);
        ASSERT_TRUE(waitForAttempts(before + 1));
    }

    scripted.open();
    EXPECT_TRUE(hub->connected());
    scripted.end(lost());
    EXPECT_FALSE(hub->connected());
    EXPECT_EQ(clock.pendingDurations(), Durations{2s});
    clock.advance(2s);
    // The first attempt, seven after the waits above and this one make nine. It ends without
    // having opened, so the back-off goes on to 4 s; only an open connection sets it back to 2 s.
    ASSERT_TRUE(waitForAttempts(9));
    scripted.end(lost());
    EXPECT_EQ(clock.pendingDurations(), Durations{4s});
    EXPECT_EQ(fetches(), 1); // dropped connections keep the credentials
}

TEST_F(RealtimeHubTest, RefusalsBadAddressesAndSignOutFetchNewCredentialsADropDoesNot)
{
    struct Case {
        const char* name;
        std::exception_ptr outcome;
        std::function<void(RealtimeHub&)> meanwhile;
        qsizetype fetches;
    };
    const auto nothing = [](RealtimeHub&) {};
    // Two fetches mean that the credentials were given up, one that they were used again. A bad
    // address counts as a reason because the address comes with the credentials. A run that ends
    // without an error keeps them and backs off like a dropped one.
    const Case cases[] = {
        {"refused", std::make_exception_ptr(RealtimeError::rejected(1002, u"token expired"_s)), nothing, 2},
        {"bad address", std::make_exception_ptr(RealtimeError::badURL()), nothing, 2},
        {"dropped", lost(), nothing, 1},
        {"ended without error", {}, nothing, 1},
        {"signed out meanwhile", lost(), [](RealtimeHub& h) { h.followUser({}); }, 2},
        {"another user meanwhile", lost(), [](RealtimeHub& h) { h.followUser(u"u-other"_s); }, 2},
        {"the same user again", lost(), [](RealtimeHub& h) { h.followUser(CoreReplies::userId()); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replacing the scope cancels the run of the previous case. Dropping the credentials and
        // clearing both records then makes each case start with a fetch and count from zero.
        runScope = std::make_unique<CancelScope>();
        hub->followUser(CoreReplies::userId());
        hub->dropCredentials();
        service.clearRequests();
        scripted.attempts.clear();
        startRun();
        ASSERT_TRUE(waitForAttempts(1));
        scripted.end(c.outcome);
        // Happens during the back-off, between the end of the first attempt and the start of the
        // second.
        c.meanwhile(*hub);
        clock.advance(2s);
        ASSERT_TRUE(waitForAttempts(2));
        EXPECT_EQ(fetches(), c.fetches);
    }

    // A failed fetch is an attempt of its own: no connection, the back-off, then a new fetch.
    runScope = std::make_unique<CancelScope>();
    hub->dropCredentials();
    service.clearRequests();
    scripted.attempts.clear();
    service.onSequence("GET", u"/api/auth/im"_s,
                       {FakeReply::json(500, R"({"message":"lỗi"})"), FakeReply::json(CoreReplies::realtimeJson())});
    // Has no topics, so an event could not wake it, and the clock does not move before the check:
    // what wakes it is the end of the failed attempt.
    auto sleeper = sleep(30s, {});
    startRun();
    // Looks for the back-off among the pending waits instead of comparing the whole list, since a
    // sleeper can have its timer there too.
    ASSERT_TRUE(spinUntil([&] { return clock.pendingDurations().contains(2s); }));
    EXPECT_TRUE(scripted.attempts.isEmpty());
    EXPECT_TRUE(sleeper->woke);
    clock.advance(2s);
    ASSERT_TRUE(waitForAttempts(1));
    EXPECT_EQ(fetches(), 2);
}

TEST_F(RealtimeHubTest, EventsOfThePersonalAndWorkspaceGroupsWakeTheirTopics)
{
    // The user's own room, "user:" and the id; the colon becomes "_" in the group name.
    const QString personal = RealtimeEvent::groupForRoom(u"user:"_s + CoreReplies::userId());
    const QString own = RealtimeEvent::groupForRoom(CoreReplies::ownedWorkspaceId());
    const QString team = RealtimeEvent::groupForRoom(CoreReplies::teamWorkspaceId());
    const QByteArray job = R"({"job_id":"j-1","order_id":"o-1","copies":2})";
    struct Case {
        const char* name;
        std::optional<QString> workspace;
        RealtimeEvent event;
        QString woken; // of the sleepers "c" (conversations), "i" (internal chat), "o" (orders), "ci" (both)
        int printJobs;
    };
    // An event counts if it comes from the personal group or from that of the workspace in use,
    // and the personal one works without a workspace too. Print jobs are narrower: they are taken
    // from the workspace's group only, and need both ids. Names must match exactly, including
    // their capitals.
    const Case cases[] = {
        {"new message, personal", u"ws-own"_s, {u"message:new"_s, personal, "null"}, u"c ci"_s, 0},
        {"new message, workspace", u"ws-own"_s, {u"message:new"_s, own, "null"}, u"c ci"_s, 0},
        {"new message, another workspace", u"ws-own"_s, {u"message:new"_s, team, "null"}, QString(), 0},
        {"after switching workspaces", u"ws-team"_s, {u"message:new"_s, team, "null"}, u"c ci"_s, 0},
        {"the old workspace after switching", u"ws-team"_s, {u"unread"_s, own, "null"}, QString(), 0},
        {"personal without a workspace", std::nullopt, {u"conversation:renamed"_s, personal, "{}"}, u"c ci"_s, 0},
        {"internal chat", u"ws-own"_s, {u"internal:event"_s, own, "null"}, u"i ci"_s, 0},
        {"orders", u"ws-own"_s, {u"order:created"_s, personal, "null"}, u"o"_s, 0},
        {"capitalised name", u"ws-own"_s, {u"Order:created"_s, own, "null"}, QString(), 0},
        {"unknown name", u"ws-own"_s, {u"order:deleted"_s, own, "null"}, QString(), 0},
        {"print job, workspace", u"ws-own"_s, {u"print:job"_s, own, job}, QString(), 1},
        {"print job, personal", u"ws-own"_s, {u"print:job"_s, personal, job}, QString(), 0},
        {"print job, another workspace", u"ws-own"_s, {u"print:job"_s, team, job}, QString(), 0},
        {"print job without its ids", u"ws-own"_s, {u"print:job"_s, own, R"({"job_id":"j-1"})"}, QString(), 0},
    };
    QList<PrintJobEvent> jobs;
    hub->setPrintJobHandler([&](const PrintJobEvent& received) { jobs.append(received); });
    connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jobs.clear();
        hub->use(c.workspace);
        // Cancels the sleepers that the previous case left asleep, so that the hub holds just the
        // four of this case.
        sleepScope = std::make_unique<CancelScope>();
        const std::pair<QString, std::shared_ptr<SleepState>> sleepers[] = {
            {u"c"_s, sleep(30s, {RealtimeTopic::Conversations})},
            {u"i"_s, sleep(30s, {RealtimeTopic::InternalChat})},
            {u"o"_s, sleep(30s, {RealtimeTopic::Orders})},
            {u"ci"_s, sleep(30s, {RealtimeTopic::Conversations, RealtimeTopic::InternalChat})},
        };
        scripted.deliver(c.event);
        QStringList woken;
        // The names are collected in the order of the sleepers, which is why the expected text is
        // "c ci" and never "ci c".
        for (const auto& [name, state] : sleepers) {
            if (state->woke)
                woken.append(name);
        }
        EXPECT_EQ(woken.join(u' '), c.woken);
        // A sleeper that woke is no longer registered with the hub, and the others still are: with
        // "c ci" woken, two remain.
        EXPECT_EQ(hub->sleeperCount(), 4 - woken.size());
        ASSERT_EQ(jobs.size(), c.printJobs);
        if (c.printJobs) {
            // The payload names only the two ids and the copies; "receipt" and the empty members
            // are what the event has when those are left out.
            EXPECT_EQ(jobs.first(), PrintJobEvent(u"j-1"_s, u"o-1"_s, {}, u"receipt"_s, 2, std::nullopt, {}));
        }
    }
}

TEST_F(RealtimeHubTest, SleepersWakeOnOpenAttemptEndRunEndTimeAndCancellation)
{
    startRun();
    ASSERT_TRUE(waitForAttempts(1));
    // Without topics it can still be woken by the open; topics matter for events alone.
    auto beforeOpen = sleep(30s, {});
    scripted.open();
    EXPECT_TRUE(beforeOpen->woke);

    auto beforeDrop = sleep(30s, {RealtimeTopic::Orders});
    // No order event arrives: the end of the connection wakes sleepers whatever their topics.
    scripted.end(lost());
    EXPECT_TRUE(beforeDrop->woke);

    // The period alone: 30 s, then the timer; an event first ends it early and the timer goes with it.
    auto timed = sleep(30s, {RealtimeTopic::Conversations});
    clock.advance(2s); // the back-off: the next attempt starts
    ASSERT_TRUE(waitForAttempts(2));
    scripted.open();
    EXPECT_TRUE(timed->woke); // the open woke it
    timed = sleep(30s, {RealtimeTopic::Conversations});
    clock.advance(29s);
    EXPECT_FALSE(timed->woke);
    clock.advance(1s);
    EXPECT_TRUE(timed->woke);
    auto early = sleep(30s, {RealtimeTopic::Conversations});
    // Includes the timer of the sleeper just started, so one fewer after the event shows that this
    // timer was taken off the clock and not left to run out.
    const int clockSleepers = clock.sleepers();
    clock.advance(5s);
    hub->use(u"ws-own"_s);
    scripted.deliver({u"message:new"_s, RealtimeEvent::groupForRoom(u"ws-own"_s), "null"});
    EXPECT_TRUE(early->woke);
    EXPECT_EQ(clock.sleepers(), clockSleepers - 1);

    // Cancelled while sleeping, or before sleeping at all.
    CancelScope own;
    auto cancelledWhileAsleep = sleep(30s, {RealtimeTopic::Conversations}, &own);
    own.cancel();
    // The coroutine learns of the cancel from the event loop, and its place in the hub is gone by
    // the time it reports it.
    EXPECT_TRUE(spinUntil([&] { return cancelledWhileAsleep->cancelled; }));
    EXPECT_EQ(hub->sleeperCount(), 0);
    // The scope is already cancelled, so the sleep ends within the call and never registers with
    // the hub; no event loop is needed.
    auto alreadyCancelled = sleep(30s, {RealtimeTopic::Conversations}, &own);
    EXPECT_TRUE(alreadyCancelled->cancelled);
    EXPECT_EQ(hub->sleeperCount(), 0);

    auto atRunEnd = sleep(30s, {});
    runScope->cancel();
    // Cancelling the run wakes a sleeper instead of cancelling it: the sleeper belongs to another
    // scope and goes on working without a connection.
    ASSERT_TRUE(spinUntil([&] { return atRunEnd->woke; }));
    EXPECT_FALSE(hub->connected());
    EXPECT_TRUE(scripted.attempts.last()->cancelled);
}

TEST_F(RealtimeHubTest, ARunCancelledJustBeforeTheHubGoesEndsWithoutTouchingIt)
{
    auto sleeper = sleep(30s, {});
    connect();
    EXPECT_TRUE(sleeper->woke);
    sleeper = sleep(30s, {RealtimeTopic::Orders});
    runScope.reset(); // the run ends from the event loop…
    hub.reset();      // …after the hub is gone; its sleeper is let go at once
    EXPECT_TRUE(sleeper->woke);
    // The cancelled run resumes here, when the hub no longer exists. If it still touched a member
    // on its way out, it would read freed memory.
    ScriptedConnection::flush();
    ScriptedConnection::flush();
    EXPECT_TRUE(scripted.attempts.first()->cancelled);
}

TEST_F(RealtimeHubTest, AStaleRunNeverFlipsTheConnectionState)
{
    startRun();
    ASSERT_TRUE(waitForAttempts(1));
    CancelScope newer;
    startRun(newer); // the credentials are cached now: the newer run connects at once
    ASSERT_TRUE(waitForAttempts(2));

    // Attempt 0 belongs to the older run. Once a newer run has started, neither an open nor an end
    // of the older one may change connected().
    scripted.open(0);
    EXPECT_FALSE(hub->connected());
    scripted.open(1);
    EXPECT_TRUE(hub->connected());
    scripted.end(lost(), 0);
    EXPECT_TRUE(hub->connected());
    runScope->cancel();
    // Attempt 0 has already ended, so the older run is waiting in its back-off. Its cancel
    // therefore shows on the clock, which loses its sleeper, rather than on the attempt.
    ASSERT_TRUE(spinUntil([&] { return scripted.attempts[0]->cancelled || clock.sleepers() == 0; }));
    ScriptedConnection::flush();
    EXPECT_TRUE(hub->connected());
    // The newer run owns the state, so its end is what clears it.
    newer.cancel();
    ASSERT_TRUE(spinUntil([&] { return !hub->connected(); }));
}

using RealtimeHubEndToEnd = marovelle::testing::ApiTest;

TEST_F(RealtimeHubEndToEnd, TheServicesCredentialsLeadToTheGatewayWhoseEventEndsASleep)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.start());
    const QJsonObject im{{u"userID"_s, CoreReplies::userId()},
                         {u"token"_s, CoreReplies::realtimeToken()},
                         {u"wsAddr"_s, gateway.address()},
                         {u"platformID"_s, 5}};
    service.on("GET", u"/api/auth/im"_s, FakeReply::json(QJsonDocument(QJsonObject{{u"im"_s, im}}).toJson()));

    ManualClock clock;
    // Built without a connector, so the hub makes its own connections and the gateway sees a real
    // handshake.
    RealtimeHub hub(clock);
    hub.use(CoreReplies::ownedWorkspaceId());
    auto run = std::make_unique<CancelScope>();
    run->launch([&] { return hub.run(client.get()); });
    ASSERT_TRUE(spinUntil([&] { return hub.connected(); }));
    // Item 1 is the token, second after sendID in the order the client writes the query.
    EXPECT_EQ(gateway.handshakes().first().query.value(1), (QPair<QString, QString>{u"token"_s, CoreReplies::realtimeToken()}));

    auto state = std::make_shared<SleepState>();
    // Declared after the hub, so the scope goes first and no coroutine is left holding a reference
    // to a destroyed hub.
    CancelScope sleeper;
    sleeper.launch([&hub, state]() -> QCoro::Task<> {
        // A named list that is moved in, and not a temporary inside the co_await expression, which
        // GCC 12 would destroy twice.
        QList<RealtimeTopic> topics{RealtimeTopic::Conversations};
        co_await hub.sleep(30s, std::move(topics));
        state->woke = true;
    });
    gateway.push({FakeGateway::event(u"message:new"_s, RealtimeEvent::groupForRoom(CoreReplies::ownedWorkspaceId()),
                                     R"({"conversation_id":"c-1"})")});
    // The clock is never advanced here, so the 30 s cannot be what ended the sleep.
    ASSERT_TRUE(spinUntil([&] { return state->woke; }));

    QSignalSpy closed(&gateway, &FakeGateway::closed);
    run.reset();
    ASSERT_TRUE(closed.wait(5000));
    EXPECT_EQ(closed.first().first().toInt(), 1001);
    ASSERT_TRUE(spinUntil([&] { return !hub.connected(); }));
}

TEST_F(RealtimeHubEndToEnd, TheDemoCustomerWakesTheConversationLoopsOfTheOwnWorkspace)
{
    fakes::DemoGateway demo;
    ASSERT_TRUE(demo.start(service));
    ManualClock clock;
    RealtimeHub hub(clock);
    hub.use(u"ws-own"_s);
    auto run = std::make_unique<CancelScope>();
    run->launch([&] { return hub.run(client.get()); });
    ASSERT_TRUE(spinUntil([&] { return hub.connected(); }));
    // The client accepts plain ws only for this machine, so the demo has to hand out a loopback
    // address.
    EXPECT_TRUE(QUrl(demo.gateway().address()).host() == u"127.0.0.1"_s);

    auto state = std::make_shared<SleepState>();
    CancelScope sleeper;
    sleeper.launch([&hub, state]() -> QCoro::Task<> {
        QList<RealtimeTopic> topics{RealtimeTopic::Conversations};
        co_await hub.sleep(30s, std::move(topics));
        state->woke = true;
    });
    // The demo has to announce this in a group of the workspace in use and under a name of the
    // conversations topic, or the sleeper stays asleep.
    demo.customerWrites();
    ASSERT_TRUE(spinUntil([&] { return state->woke; }));
    run.reset();
    ASSERT_TRUE(spinUntil([&] { return !hub.connected(); }));
}

} // namespace

TEST_F(RealtimeHubTest, AnAnnouncementDuringARefreshBringsTheNextRefreshRightAfterIt)
{
    connect();
    int turns = 0;
    sleepScope->launch([this, &turns]() -> QCoro::Task<> {
        const RefreshPeriods periods{30s, 10s};
        const QList<RealtimeTopic> topics{RealtimeTopic::Conversations};
        // One refresh that takes 5 s on the manual clock, long enough for an announcement to
        // arrive in the middle of it.
        std::function<QCoro::Task<>()> turn = [this, &turns]() -> QCoro::Task<> {
            ++turns;
            co_await clock.sleep(5s); // the refresh's requests on their way
        };
        co_await refreshLoop(hub.get(), periods, topics, std::move(turn));
    });
    RealtimeEvent message;
    message.name = u"message:new"_s;
    message.group = RealtimeEvent::groupForRoom(CoreReplies::ownedWorkspaceId());
    hub->use(CoreReplies::ownedWorkspaceId());
    // The loop sleeps before its first refresh, so it is this event that starts turn 1.
    scripted.deliver(message);
    ASSERT_TRUE(spinUntil([&] { return turns == 1; }));

    // Nobody sleeps on the hub at this moment, so waking sleepers is not enough: the announcement
    // has to be remembered until the loop comes back to sleep.
    scripted.deliver(message); // announced while the first refresh runs
    clock.advance(5s);
    EXPECT_TRUE(spinUntil([&] { return turns == 2; })) << "the second message waits for no further announcement";

    clock.advance(5s);
    // Gives a wrong third refresh the chance to start; without it the count could still be 2
    // simply because nothing had run.
    QCoreApplication::processEvents();
    EXPECT_EQ(turns, 2) << "nothing new was announced during the second refresh";
    clock.advance(30s);
    EXPECT_TRUE(spinUntil([&] { return turns == 3; })) << "the period still brings a refresh";
}

TEST_F(RealtimeHubTest, OneFrameWakesEachLoopOnceAndAnnouncesEachThingOnce)
{
    const QString own = RealtimeEvent::groupForRoom(CoreReplies::ownedWorkspaceId());
    const QString team = RealtimeEvent::groupForRoom(CoreReplies::teamWorkspaceId());
    // The key differs between the kinds of event: conversation_id, conversationId or
    // internal_chat_id. The message id changes each time and must not make two announcements of
    // the same thing different.
    const auto about = [](const char* key, const QString& id, int message) {
        return QJsonDocument(QJsonObject{{QString::fromLatin1(key), id}, {u"message_id"_s, message}})
            .toJson(QJsonDocument::Compact);
    };
    hub->use(CoreReplies::ownedWorkspaceId());
    connect();
    QStringList announced; // name and what it is about
    hub->setAnnouncementHandler([&](const RealtimeEvent& event) { announced.append(event.name + u' ' + event.subject()); });
    QStringList jobs;
    hub->setPrintJobHandler([&](const PrintJobEvent& job) { jobs.append(job.jobId); });
    // The loops of the inbox, the internal chat list and of a screen on both.
    const QList<QList<RealtimeTopic>> loops{{RealtimeTopic::Conversations},
                                            {RealtimeTopic::InternalChat},
                                            {RealtimeTopic::Conversations, RealtimeTopic::InternalChat}};
    QList<int> turns(loops.size(), 0);
    for (qsizetype i = 0; i < loops.size(); ++i) {
        sleepScope->launch([this, &turns, i, topics = loops.at(i)]() -> QCoro::Task<> {
            const RefreshPeriods periods{30s, 10s};
            std::function<QCoro::Task<>()> turn = [&turns, i]() -> QCoro::Task<> {
                ++turns[i];
                co_return;
            };
            co_await refreshLoop(hub.get(), periods, topics, std::move(turn));
        });
    }
    // Hands the events to the attempt directly and flushes once at the end, so the event loop does
    // not run between them and they count as one frame.
    const auto deliverFrame = [&](const QList<RealtimeEvent>& events) {
        for (const RealtimeEvent& event : events)
            scripted.attempts.last()->deliver(event);
        ScriptedConnection::flush();
    };

    QList<RealtimeEvent> frame;
    // 10000 messages over the conversations c-0, c-1 and c-2. At each hundredth come an internal
    // event, alternating between ic-0 (i = 0, 200, …) and ic-1 (i = 100, 300, …), an "unread" of
    // c-1 and a message from another workspace.
    for (int i = 0; i < 10000; ++i) {
        frame.append({u"message:new"_s, own, about("conversation_id", u"c-%1"_s.arg(i % 3), i)});
        if (i % 100 == 0) {
            frame.append({u"internal:event"_s, own, about("internal_chat_id", u"ic-%1"_s.arg(i % 200 / 100), i)});
            frame.append({u"unread"_s, own, about("conversationId", u"c-1"_s, i)});
            frame.append({u"message:new"_s, team, about("conversation_id", u"c-9"_s, i)}); // another workspace
        }
    }
    const QByteArray job = R"({"job_id":"j-%1","order_id":"o-1"})";
    // replace() changes the array it is called on, so each event works on a copy of the template.
    frame.append({u"print:job"_s, own, QByteArray(job).replace("%1", "1")});
    frame.append({u"print:job"_s, own, QByteArray(job).replace("%1", "2")});
    frame.append({u"print:job"_s, own, QByteArray(job).replace("%1", "1")});
    deliverFrame(frame);
    EXPECT_EQ(turns, (QList<int>{1, 1, 1}));
    // In order of first appearance: i = 0 brings c-0, ic-0 and the unread of c-1, i = 1 and 2
    // bring c-1 and c-2, and i = 100 brings ic-1. Name and subject together decide what is a
    // repeat, so c-1 stands here twice. The other workspace's c-9 is not announced.
    EXPECT_EQ(announced, (QStringList{u"message:new c-0"_s, u"internal:event ic-0"_s, u"unread c-1"_s,
                                      u"message:new c-1"_s, u"message:new c-2"_s, u"internal:event ic-1"_s}));
    EXPECT_EQ(jobs, (QStringList{u"j-1"_s, u"j-2"_s, u"j-1"_s})) << "every print job is its own";

    // The next frame is a wake of its own, for what was announced before too.
    announced.clear();
    deliverFrame({{u"message:new"_s, own, about("conversation_id", u"c-0"_s, 1)},
                  {u"message:new"_s, own, about("conversation_id", u"c-0"_s, 2)}});
    // The loop that follows only the internal chat is not concerned by a message and stays at one
    // turn.
    EXPECT_EQ(turns, (QList<int>{2, 1, 2}));
    EXPECT_EQ(announced, (QStringList{u"message:new c-0"_s}));
}
