#include "api/apitestfixture.h"
#include "printing/printerstore.h"
#include "printing/remoteprintcoordinator.h"
#include "receiptfixtures.h"
#include "recordingtransport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;
using namespace marovelle::testing;
using marovelle::fakes::FakeReply;
using marovelle::fakes::RecordedRequest;
using marovelle::fakes::ReplyGate;
using Phase = RemotePrintCoordinator::Phase;

namespace {

class RemotePrintTest : public ApiTest {
protected:
    QTemporaryDir folder;
    QSettings settings{folder.filePath(u"prefs.ini"_s), QSettings::IniFormat};
    ManualClock clock{receiptToday()};
    RecordingTransport transport;
    PrinterStore store{&settings, clock};
    RemotePrintCoordinator coordinator{store, &settings, clock};

    void SetUp() override
    {
        ApiTest::SetUp();
        store.setTransport(&transport);
        store.use(u"w1"_s, u"Lan"_s);
        store.upsert(PrinterConfig{u"p1"_s, u"Quầy"_s, u"127.0.0.1"_s, 9100, PaperWidth::mm80, PrintMode::Text, true});
        store.setAllowRemotePrint(true);
        service.on("POST", u"/api/print/jobs/*/claim"_s, FakeReply::json("{}"));
        service.on("POST", u"/api/print/jobs/*/result"_s, FakeReply::json("{}"));
        serveOrder(u"o-1"_s, u"123"_s);
    }

    void serveOrder(const QString& id, const QString& number, FakeReply reply = {})
    {
        if (reply.body.isEmpty() && reply.status == 200)
            reply = FakeReply::json(QJsonDocument(QJsonObject{{u"id"_s, id}, {u"order_number"_s, u"DH-"_s + number}})
                                        .toJson(QJsonDocument::Compact));
        service.on("GET", u"/api/orders/"_s + id, reply);
    }
    static PrintJobEvent job(const QString& id, qint64 copies = 1, std::optional<QString> target = std::nullopt,
                             const QString& number = u"DH-123"_s, const QString& by = u"Lan"_s)
    {
        return PrintJobEvent(id, u"o-1"_s, number, u"receipt"_s, copies, std::move(target), by);
    }
    QList<RecordedRequest> claims() const { return service.requestsTo("POST", u"/api/print/jobs/*/claim"_s); }
    QList<RecordedRequest> results() const { return service.requestsTo("POST", u"/api/print/jobs/*/result"_s); }
    // Waits for the job's outcome on screen.
    bool settled() { return spinUntil([&] { return coordinator.phase() && coordinator.phase()->kind != Phase::Kind::Printing; }); }
};

TEST_F(RemotePrintTest, IgnoresJobsItDoesNotTake)
{
    const QString device = coordinator.deviceId();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        PrintJobEvent job;
    };
    const Case cases[] = {
        {"remote printing off", [&] { store.setAllowRemotePrint(false); }, job(u"j1"_s)},
        {"another device", [] {}, job(u"j2"_s, 1, device.toUpper())},
        {"an empty target", [] {}, job(u"j3"_s, 1, QString())},
        {"no default printer", [&] { store.remove(store.printers().first()); }, job(u"j4"_s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        coordinator.handle(c.job, client.get());
    }
    // A job that is taken afterwards shows that the ones before it were dropped, not queued.
    store.setAllowRemotePrint(true);
    store.upsert(PrinterConfig{u"p1"_s, u"Quầy"_s, u"127.0.0.1"_s, 9100, PaperWidth::mm80, PrintMode::Text, true});
    coordinator.handle(job(u"j5"_s, 1, device), client.get());
    ASSERT_TRUE(settled());
    ASSERT_EQ(claims().size(), 1);
    EXPECT_EQ(claims().first().path, "/api/print/jobs/j5/claim");
    EXPECT_EQ(results().size(), 1);
}

TEST_F(RemotePrintTest, PrintsClaimedJobsReportsAndClosesAfterItsTime)
{
    struct Case {
        const char* name;
        qint64 copies;
        QList<int> failingSends;
        FakeReply order;
        QJsonObject result;
        Phase shown;
        std::chrono::milliseconds closeAfter;
        int sends;
    };
    const QString device = coordinator.deviceId();
    const QString refused = u"Không in được: Connection refused"_s;
    const Case cases[] = {
        {"two copies", 2, {}, {}, {{u"device_id"_s, device}, {u"ok"_s, true}}, Phase::done(u"đơn DH-123"_s), 1800ms, 2},
        {"second of three fails", 3, {2}, {},
         {{u"device_id"_s, device}, {u"ok"_s, false}, {u"error"_s, refused}},
         Phase::failed(u"đơn DH-123"_s, refused), 6000ms, 2},
        {"order not loaded", 1, {}, FakeReply::json(404, "{}"),
         {{u"device_id"_s, device}, {u"ok"_s, false}, {u"error"_s, u"Không tải được đơn hàng"_s}},
         Phase::failed(u"đơn DH-123"_s, u"Không tải được đơn hàng"_s), 6000ms, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.clearRequests();
        transport.sends = 0;
        transport.failingSends = c.failingSends;
        serveOrder(u"o-1"_s, u"123"_s, c.order);

        coordinator.handle(job(u"job-1"_s, c.copies), client.get());
        ASSERT_TRUE(settled());
        EXPECT_EQ(*coordinator.phase(), c.shown);
        EXPECT_EQ(transport.sends, c.sends);
        ASSERT_EQ(results().size(), 1);
        EXPECT_EQ(results().first().path, "/api/print/jobs/job-1/result");
        EXPECT_EQ(results().first().jsonBody(), c.result);
        EXPECT_EQ(claims().first().jsonBody(), (QJsonObject{{u"device_id"_s, device}}));

        clock.advance(c.closeAfter - 1ms);
        EXPECT_TRUE(coordinator.phase());
        clock.advance(1ms);
        EXPECT_FALSE(coordinator.phase());
    }
}

TEST_F(RemotePrintTest, APrintRefusedAsBusyFailsWithItsOwnText)
{
    transport.holdNext = true;
    std::optional<ReceiptPrinter::PrintOutcome> test;
    CancelScope scope;
    scope.launch([&]() -> QCoro::Task<> { test = co_await store.printTest(store.printers().first()); });
    ASSERT_TRUE(transport.holding());

    coordinator.handle(job(u"j"_s), client.get());
    ASSERT_TRUE(settled());
    EXPECT_EQ(*coordinator.phase(), Phase::failed(u"đơn DH-123"_s, u"In thất bại"_s));
    EXPECT_EQ(results().first().jsonBody().value(u"error"_s), u"In thất bại"_s);

    transport.release();
    ASSERT_TRUE(spinUntil([&] { return test.has_value(); }));
    EXPECT_EQ(test, ReceiptPrinter::PrintOutcome::Sent);
}

TEST_F(RemotePrintTest, AFailedClaimShowsNothingAndLeavesTheOpenPopupToItsTimer)
{
    coordinator.handle(job(u"ok"_s), client.get());
    ASSERT_TRUE(settled());
    service.on("POST", u"/api/print/jobs/taken/claim"_s, FakeReply::json(409, R"({"error":"taken"})"));
    coordinator.handle(job(u"taken"_s), client.get());
    ASSERT_TRUE(service.waitForRequestsTo("POST", u"/api/print/jobs/taken/claim"_s));
    ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 1; }));
    EXPECT_EQ(*coordinator.phase(), Phase::done(u"đơn DH-123"_s));
    EXPECT_EQ(results().size(), 1);
    clock.advance(1800ms);
    EXPECT_FALSE(coordinator.phase());
}

TEST_F(RemotePrintTest, QueuesAWaitingJobOnceAndRunsJobsOneAfterAnother)
{
    ReplyGate gate;
    service.on("GET", u"/api/orders/o-1"_s,
               FakeReply::json(R"({"id":"o-1","order_number":"DH-123"})").heldBy(gate));
    coordinator.handle(job(u"first"_s, 1, std::nullopt, u""_s, u""_s), client.get());
    ASSERT_TRUE(gate.waitForArrivals(1));
    EXPECT_EQ(*coordinator.phase(), Phase::printing(u"đơn hàng"_s, QString()));

    coordinator.handle(job(u"second"_s), client.get());
    coordinator.handle(job(u"second"_s), client.get());
    coordinator.handle(job(u"first"_s), client.get()); // printing already: queued again, its claim decides
    gate.releaseOne();
    ASSERT_TRUE(spinUntil([&] { return gate.arrivals() == 2; }));
    EXPECT_EQ(*coordinator.phase(), Phase::printing(u"đơn DH-123"_s, u"Lan"_s));
    // The first job's close timer is gone: the second job's popup stays.
    clock.advance(1800ms);
    EXPECT_EQ(*coordinator.phase(), Phase::printing(u"đơn DH-123"_s, u"Lan"_s));
    gate.release();
    ASSERT_TRUE(spinUntil([&] { return results().size() == 3; }));
    QList<QByteArray> paths;
    for (const RecordedRequest& claim : claims())
        paths.append(claim.path);
    EXPECT_EQ(paths, (QList<QByteArray>{"/api/print/jobs/first/claim", "/api/print/jobs/second/claim",
                                        "/api/print/jobs/first/claim"}));
}

TEST_F(RemotePrintTest, DropsWaitingJobsOfAPreviousWorkspace)
{
    ReplyGate gate;
    service.on("POST", u"/api/print/jobs/first/claim"_s, FakeReply::json("{}").heldBy(gate));
    coordinator.handle(job(u"first"_s), client.get());
    ASSERT_TRUE(gate.waitForArrivals(1));
    coordinator.handle(job(u"second"_s), client.get());
    store.use(u"w2"_s, u"Tiệm khác"_s);
    store.upsert(PrinterConfig{u"p2"_s, u"Khác"_s, u"127.0.0.1"_s, 9100, PaperWidth::mm80, PrintMode::Text, true});
    gate.release();
    ASSERT_TRUE(spinUntil([&] { return results().size() == 1; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(claims().size(), 1);
}

TEST_F(RemotePrintTest, CloseWorksOnlyOnAFinishedJob)
{
    ReplyGate gate;
    service.on("GET", u"/api/orders/o-1"_s, FakeReply::json(R"({"id":"o-1"})").heldBy(gate));
    coordinator.handle(job(u"j"_s), client.get());
    ASSERT_TRUE(gate.waitForArrivals(1));
    coordinator.close();
    EXPECT_EQ(coordinator.phaseName(), u"printing"_s);
    gate.release();
    ASSERT_TRUE(settled());
    EXPECT_EQ(coordinator.phaseName(), u"done"_s);
    coordinator.close();
    EXPECT_FALSE(coordinator.phase());
    EXPECT_EQ(clock.sleepers(), 0) << "the close timer went with the popup";
}

TEST_F(RemotePrintTest, HeartbeatRegistersEveryThirtySecondsOnlyWhileAllowed)
{
    service.on("PUT", u"/api/print/devices"_s, FakeReply::json("{}"));
    CancelScope scope;
    scope.launch([&]() -> QCoro::Task<> { co_await coordinator.heartbeatLoop(client.get()); });
    ASSERT_TRUE(service.waitForRequestsTo("PUT", u"/api/print/devices"_s, 1));
    ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 1; }));
    EXPECT_EQ(clock.pendingDurations(), QList{std::chrono::milliseconds(30000)});
    const QJsonObject first = service.requests().last().jsonBody();
    EXPECT_EQ(first.value(u"enabled"_s), true);
    EXPECT_EQ(first.value(u"platform"_s), u"mac"_s);
    EXPECT_EQ(first.value(u"device_id"_s), coordinator.deviceId());
    EXPECT_EQ(first.size(), 5);

    clock.advance(30000ms);
    ASSERT_TRUE(service.waitForRequestsTo("PUT", u"/api/print/devices"_s, 2));
    ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 1; }));

    store.setAllowRemotePrint(false);
    clock.advance(30000ms);
    ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 1; }));
    EXPECT_EQ(service.requests().size(), 2);

    scope.cancel();
    ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 0; }));
}

TEST_F(RemotePrintTest, TheDeviceIdIsMadeOnceAndThenReadAsStored)
{
    const QString made = coordinator.deviceId();
    EXPECT_EQ(made.size(), 36);
    EXPECT_EQ(made, made.toLower());
    EXPECT_EQ(settings.value(RemotePrintCoordinator::deviceIdKey()).toString(), made);
    EXPECT_EQ(coordinator.deviceId(), made);
    settings.setValue(RemotePrintCoordinator::deviceIdKey(), u"Máy-QUẦY"_s);
    EXPECT_EQ(coordinator.deviceId(), u"Máy-QUẦY"_s);
}

} // namespace
