/*
 * Runs RealtimeClient against a FakeGateway started for each test, and checks the address it
 * dials, what counts as open, which events it passes on and how a run ends. A ClientRun records
 * the calls and the outcome; when it goes out of scope, its run is cancelled. The pings take their
 * time from a ManualClock and move only when a test advances it, while network traffic needs the
 * event loop, so tests advance the clock for the first and use spinUntil for the second.
 */
#include "clientrun.h"
#include "fakes/fakegateway.h"
#include "realtime/realtimeclient.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;
using marovelle::fakes::FakeGateway;
using marovelle::testing::ClientRun;
using marovelle::testing::spinUntil;

namespace {

// The clock and the gateway are members while the runs are locals of the test bodies, so both
// outlive the runs that use them. TearDown lets cancelled runs finish while the two still exist.
class RealtimeClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gateway.start()); }
    // Runs cancelled by their scopes end from the event loop.
    void TearDown() override
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    RealtimeCredentials credentials(const QString& address = {}) const
    {
        // The token holds characters that mean something in a query: an unescaped "&x" would start
        // another item and "+" could be read as a space. An empty address stands for the gateway's
        // own.
        return RealtimeCredentials{u"u-lan"_s, u"t+k/=&x"_s, address.isEmpty() ? gateway.address() : address, 5, 3600};
    }

    // Runs until the gateway's frames have been read: opened, ended, or the given number of calls made.
    void startAndWaitForOpen(ClientRun& run)
    {
        run.start(credentials(), clock);
        // Waiting for the end as well keeps a failed run from using up the whole timeout. A failed
        // ASSERT leaves only this helper, and the test body goes on.
        ASSERT_TRUE(spinUntil([&] { return run->ended || run->calls.contains(u"open"_s); }));
    }

    // Stands at 1700000000000 ms until it is advanced, which the expected operation ids rely on.
    ManualClock clock;
    FakeGateway gateway;
};

using Items = QList<QPair<QString, QString>>;

TEST_F(RealtimeClientTest, DialsTheAddressWithTheSevenQueryItemsInOrder)
{
    const Items items{{u"sendID"_s, u"u-lan"_s},       {u"token"_s, u"t+k/=&x"_s},  {u"platformID"_s, u"5"_s},
                      {u"operationID"_s, u"ios-1700000000000"_s}, {u"sdkType"_s, u"js"_s},
                      {u"isBackground"_s, u"false"_s}, {u"isMsgResp"_s, u"true"_s}};
    // The second address brings a query of its own, with another sendID. It must be replaced and
    // not merged, while the path stays; an address without a path is requested as "/".
    const std::pair<QString, QByteArray> cases[] = {
        {gateway.address(), "/"},
        {gateway.address() + u"/msg_gateway?sendID=evil&x=1"_s, "/msg_gateway"},
        {u"ws://localhost:%1/a/b"_s.arg(gateway.port()), "/a/b"},
    };
    for (const auto& [address, path] : cases) {
        SCOPED_TRACE(address.toStdString());
        ClientRun run;
        run.start(credentials(address), clock);
        QSignalSpy connected(&gateway, &FakeGateway::connected);
        // The open is reported only after a frame from the gateway, so the handshake read below
        // has been recorded by then.
        ASSERT_TRUE(spinUntil([&] { return run->calls.contains(u"open"_s) || run->ended; }));
        ASSERT_FALSE(run->ended);
        EXPECT_EQ(gateway.handshakes().last().path, path);
        EXPECT_EQ(gateway.handshakes().last().query, items);
    }

    // Every URL has its own operation id: "ios-" and the clock's milliseconds, 13 digits today.
    clock.advance(1ms);
    // url() takes the time as an argument and needs no connection, so one millisecond later shows
    // directly as a different id.
    const auto url = RealtimeClient::url(credentials(), clock.now());
    ASSERT_TRUE(url);
    EXPECT_EQ(QUrlQuery(*url).queryItemValue(u"operationID"_s), u"ios-1700000000001"_s);
}

TEST(RealtimeClientURL, TakesPlainWebSocketsOnlyOnThisMachine)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1765000000123, Qt::UTC);
    const std::pair<QString, std::optional<QString>> cases[] = {
        {u"wss://im.example.vn"_s, u"wss://im.example.vn/"_s},
        {u"wss://im.example.vn:10001/msg_gateway?a=1#f"_s, u"wss://im.example.vn:10001/msg_gateway"_s},
        {u"ws://127.0.0.1:10001"_s, u"ws://127.0.0.1:10001/"_s},
        {u"ws://[::1]:10001"_s, u"ws://[::1]:10001/"_s},
        {u"WS://LOCALHOST:1"_s, u"ws://localhost:1/"_s},
        {u"ws://im.example.vn"_s, std::nullopt}, // the token would travel in clear
        {u"ws://10.0.0.2:1"_s, std::nullopt},
        {u"https://im.example.vn"_s, std::nullopt},
        {u"wss://"_s, std::nullopt},
        {u"im.example.vn:10001"_s, std::nullopt},
        {u"wss://exa mple.vn"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& [address, expected] : cases) {
        SCOPED_TRACE(address.toStdString());
        const auto url = RealtimeClient::url(RealtimeCredentials{u"u"_s, u"t"_s, address, 1, std::nullopt}, now);
        // Has to be an ASSERT: the lines below dereference both optionals, and going on with only
        // one of them set would read an empty one.
        ASSERT_EQ(url.has_value(), expected.has_value());
        if (!url)
            continue;
        EXPECT_EQ(url->adjusted(QUrl::RemoveQuery).toString(), *expected);
        EXPECT_EQ(url->query(), u"sendID=u&token=t&platformID=1&operationID=ios-1765000000123&sdkType=js&isBackground=false&isMsgResp=true"_s);
    }

    // A bad address fails before anything is dialled.
    ManualClock clock;
    ClientRun run;
    run.start(RealtimeCredentials{u"u"_s, u"t"_s, u"ws://im.example.vn"_s, 1, std::nullopt}, clock);
    ASSERT_TRUE(spinUntil([&] { return run->ended; }));
    EXPECT_EQ(run->error, RealtimeError::badURL());
    EXPECT_TRUE(run->calls.isEmpty());
}

TEST_F(RealtimeClientTest, OpensOnTheFirstFrameUnlessItIsARefusal)
{
    const QByteArray unreadFrame = FakeGateway::pushFrame(
        FakeGateway::batch({FakeGateway::Entry{1, u"k"_s, {FakeGateway::event(u"unread"_s, u"g"_s, std::nullopt)}}}));
    struct Case {
        const char* name;
        std::optional<QByteArray> firstFrame;
        bool binary;
        QStringList calls;
        std::optional<RealtimeError> error;
    };
    // Only a refusal keeps the first frame from opening the connection; text that is not JSON
    // opens it too. A push in first place does both jobs: it opens and is then delivered, giving
    // "open" and "unread".
    const Case cases[] = {
        {"status frame", FakeGateway::statusFrame(), false, {u"open"_s}, std::nullopt},
        {"status frame as binary", FakeGateway::statusFrame(), true, {u"open"_s}, std::nullopt},
        {"refusal", FakeGateway::refusalFrame(500, u"T"_s), false, {}, RealtimeError::rejected(500, u"T"_s)},
        {"refusal without a text", R"({"errCode":1002})", true, {}, RealtimeError::rejected(1002, QString())},
        {"error code as text", R"({"errCode":"500","errMsg":"T"})", false, {u"open"_s}, std::nullopt},
        {"a push first", unreadFrame, false, {u"open"_s, u"unread"_s}, std::nullopt},
        {"not JSON", "hello", false, {u"open"_s}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gateway.setFirstFrame(c.firstFrame, c.binary);
        ClientRun run;
        run.start(credentials(), clock);
        // A refusal expects no calls, so comparing the sizes alone would be true before anything
        // had happened. For those cases the wait therefore counts only the end of the run.
        ASSERT_TRUE(spinUntil([&] { return run->ended || (!c.calls.isEmpty() && run->calls.size() == c.calls.size()); }));
        EXPECT_EQ(run->calls, c.calls);
        EXPECT_EQ(run->error, c.error);
        // A run ends here only with an error; an accepted one goes on until its ClientRun leaves
        // the scope.
        EXPECT_EQ(run->ended, c.error.has_value());
        if (c.error) {
            // A refused connection is still closed politely.
            ASSERT_TRUE(spinUntil([&] { return gateway.closeCodes().size() == gateway.handshakes().size(); }));
            // The connections of earlier cases close as well once their runs are gone, so the wait
            // above asks for one close code per handshake so far, not merely for one more.
            EXPECT_EQ(gateway.closeCodes().last(), 1001);
        }
    }

    // Without any frame there is no open.
    gateway.setFirstFrame(std::nullopt);
    ClientRun silent;
    silent.start(credentials(), clock);
    // One handshake for each case and one for this run. Only then is there a connection for the
    // status frame, which becomes the first frame this client reads.
    ASSERT_TRUE(spinUntil([&] { return gateway.handshakes().size() == qsizetype(std::size(cases)) + 1; }));
    gateway.send(FakeGateway::statusFrame());
    ASSERT_TRUE(spinUntil([&] { return !silent->calls.isEmpty(); }));
    EXPECT_EQ(silent->calls, QStringList{u"open"_s});
}

TEST_F(RealtimeClientTest, DeliversPushesInOrderAndSkipsJunkWithoutDropping)
{
    // Two entries with three events and one record of another content type between them; that
    // record must leave no call.
    const QByteArray threeRecords = FakeGateway::pushFrame(FakeGateway::batch(
        {FakeGateway::Entry{1, u"a"_s,
                            {FakeGateway::event(u"message:new"_s, u"g"_s), FakeGateway::Record{u"g"_s, 101, "x"},
                             FakeGateway::event(u"unread"_s, u"g"_s)}},
         FakeGateway::Entry{2, u"b"_s, {FakeGateway::event(u"order:created"_s, u"g"_s)}}}));
    QByteArray laterError = threeRecords;
    // Gives the same push an error code, which must not stop its events. The replacement finds its
    // text only as long as pushFrame writes no space after the colon.
    laterError.replace("\"errCode\":0", "\"errCode\":7");
    // The third frame is sound JSON and base64 around a batch that lacks its last 3 bytes; its
    // event "x" would show up among the calls if it were decoded. The last one would end a run as
    // a first frame but means nothing after the open.
    const QByteArray junk[] = {
        R"({"reqIdentifier":"2001","data":"CgA="})",
        R"({"reqIdentifier":2001,"data":"%%%"})",
        FakeGateway::pushFrame(FakeGateway::batch({FakeGateway::Entry{1, u"k"_s, {FakeGateway::event(u"x"_s, u"g"_s)}}}).chopped(3)),
        "not json",
        FakeGateway::refusalFrame(500, u"later refusals are not looked at"_s),
    };
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        ClientRun run;
        startAndWaitForOpen(run);
        for (const QByteArray& frame : junk)
            gateway.send(frame, binary);
        gateway.send(threeRecords, binary);
        gateway.send(laterError, binary);
        // The open, then the three events twice, the second time from the push with the error
        // code.
        const QStringList expected{u"open"_s,          u"message:new"_s, u"unread"_s, u"order:created"_s,
                                   u"message:new"_s,   u"unread"_s,      u"order:created"_s};
        ASSERT_TRUE(spinUntil([&] { return run->calls.size() == expected.size() || run->ended; }));
        EXPECT_EQ(run->calls, expected);
        EXPECT_FALSE(run->ended);
    }
}

TEST_F(RealtimeClientTest, CancellingClosesWithGoingAwayAndCallsNothingAfter)
{
    ClientRun run;
    startAndWaitForOpen(run);
    // Created before the cancel, because a spy records only what is emitted after it exists.
    QSignalSpy closed(&gateway, &FakeGateway::closed);
    gateway.push({FakeGateway::event(u"message:new"_s, u"g"_s)}); // on its way while the run is cancelled
    run.cancel();
    ASSERT_TRUE(closed.wait(5000));
    EXPECT_EQ(closed.first().first().toInt(), 1001);
    ASSERT_TRUE(spinUntil([&] { return run->ended; }));
    EXPECT_TRUE(run->cancelled);
    // The pushed event must not turn into a call, although it was sent before the cancel.
    EXPECT_EQ(run->calls, QStringList{u"open"_s});
    EXPECT_EQ(clock.sleepers(), 0); // the ping loop went with it
}

// With the open at 0 s, the pings go out at 20 s and 40 s and are answered. The third at 60 s is
// not: the run still lives at 79 s and ends at 80 s, so a pong has 20 s to arrive.
TEST_F(RealtimeClientTest, PingsEveryTwentySecondsAndEndsWhenAPongIsMissing)
{
    ClientRun run;
    startAndWaitForOpen(run);
    for (int ping = 1; ping <= 2; ++ping) {
        // The ping loop is the one sleeper on the clock; a second entry would mean that a timer of
        // an earlier round was left behind.
        EXPECT_EQ(clock.pendingDurations(), QList<std::chrono::milliseconds>{20s});
        clock.advance(19s);
        EXPECT_EQ(gateway.pings(), ping - 1);
        clock.advance(1s);
        ASSERT_TRUE(spinUntil([&] { return gateway.pings() == ping; }));
        // A frame sent after the pong arrives after it: once it is delivered, the pong has been seen, and the
        // next ping is due 20 s after it.
        const QString marker = u"after-pong-%1"_s.arg(ping);
        gateway.push({FakeGateway::event(marker, u"g"_s)});
        ASSERT_TRUE(spinUntil([&] { return run->calls.contains(marker) || run->ended; }));
        ASSERT_FALSE(run->ended);
    }

    // A half-open link: the ping goes out and nothing comes back.
    gateway.setSilent(true);
    clock.advance(20s);
    ASSERT_TRUE(spinUntil([&] { return gateway.pings() == 3; }));
    clock.advance(19s);
    EXPECT_FALSE(run->ended);
    QSignalSpy closed(&gateway, &FakeGateway::closed);
    clock.advance(1s);
    ASSERT_TRUE(spinUntil([&] { return run->ended; }));
    ASSERT_TRUE(run->error);
    EXPECT_EQ(run->error->kind(), RealtimeError::Kind::ConnectionLost);
    ASSERT_TRUE(closed.wait(5000));
    EXPECT_EQ(closed.first().first().toInt(), 1001);
}

TEST_F(RealtimeClientTest, TheGatewayClosingEndsTheRunWithAnError)
{
    ClientRun run;
    startAndWaitForOpen(run);
    gateway.closeConnections();
    ASSERT_TRUE(spinUntil([&] { return run->ended; }));
    ASSERT_TRUE(run->error);
    // A close that comes from the gateway counts as a lost connection and not as a normal end, so
    // the caller always gets an error for it.
    EXPECT_EQ(run->error->kind(), RealtimeError::Kind::ConnectionLost);
    EXPECT_EQ(clock.sleepers(), 0);
}

TEST_F(RealtimeClientTest, AMessageOverTheLimitEndsTheConnectionAsLost)
{
    // The quotes make it a JSON string, as a payload has to be JSON. Base64 adds a third to the
    // size on the wire, and the frame must still fit under the limit.
    const QByteArray megabyte = '"' + QByteArray(1024 * 1024, 'x') + '"';
    // Nothing but spaces: the size alone has to end the connection, whatever the content.
    const QByteArray overLimit(qsizetype(RealtimeClient::maxIncomingBytes) + 1, ' ');
    const struct {
        const char* name;
        QByteArray frame;
        bool binary;
        bool ends;
    } cases[] = {
        {"a push of a megabyte",
         FakeGateway::pushFrame(FakeGateway::batch({FakeGateway::Entry{1, u"k"_s, {FakeGateway::event(u"big"_s, u"g"_s, megabyte)}}})),
         false, false},
        {"text one byte over the limit", overLimit, false, true},
        {"binary one byte over the limit", overLimit, true, true},
    };
    // Counts the cases that must close with 1009. The gateway keeps the close codes of all
    // connections in this test, so the expected number is 1 after the first such case and 2 after
    // the second.
    int refused = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientRun run;
        startAndWaitForOpen(run);
        gateway.send(c.frame, c.binary);
        // Follows the tested frame on the same connection: its arrival shows that the client still
        // reads after the large push, and after an oversized one it must never be delivered.
        gateway.push({FakeGateway::event(u"after"_s, u"g"_s)});
        if (!c.ends) {
            ASSERT_TRUE(spinUntil([&] { return run->calls.contains(u"after"_s) || run->ended; }));
            EXPECT_EQ(run->calls, (QStringList{u"open"_s, u"big"_s, u"after"_s}));
            EXPECT_FALSE(run->ended);
            continue;
        }
        ASSERT_TRUE(spinUntil([&] { return run->ended; }));
        EXPECT_EQ(run->error, RealtimeError::connectionLost(u"message too large"_s));
        EXPECT_EQ(run->calls, QStringList{u"open"_s});
        // The client said why it closed: 1009, the message was too big.
        ++refused;
        ASSERT_TRUE(spinUntil([&] { return gateway.closeCodes().count(1009) == refused; }));
        EXPECT_EQ(clock.sleepers(), 0);
    }
}

} // namespace
