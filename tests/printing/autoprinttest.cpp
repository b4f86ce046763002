/*
 * Runs PrinterStore's auto-print loop against a fake order service, a hand-advanced clock and a
 * transport that records what it is asked to print. SetUp switches auto-print on at the clock's
 * current time, and that moment, kept in `since`, is the boundary for the orders' paid times. A
 * test first registers the service's reply, then launches the loop in `scope`, waits for the first
 * pass with awaitPass, and moves on with nextPass. Nothing waits in real time for the period: the
 * loop sleeps on the manual clock until a test advances it.
 */
#include "api/apitestfixture.h"
#include "foundation/cancellation.h"
#include "printing/printerstore.h"
#include "receiptfixtures.h"
#include "recordingtransport.h"

#include <QJsonArray>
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

namespace {

struct Paid {
    QString number;
    std::optional<QDateTime> paidAt;
    QString status = u"paid"_s;
};

// Leaves `paid_at` out altogether for an order without a paid time. The id is "id-" plus the
// number, so a test can tell recorded ids from printed numbers. Milliseconds are kept because one
// order differs from the boundary by a single millisecond.
QByteArray ordersReply(const QList<Paid>& orders)
{
    QJsonArray list;
    for (const Paid& o : orders) {
        QJsonObject order{{u"id"_s, u"id-"_s + o.number}, {u"order_number"_s, o.number}, {u"status"_s, o.status}};
        if (o.paidAt)
            order.insert(u"paid_at"_s, o.paidAt->toUTC().toString(Qt::ISODateWithMs));
        list.append(order);
    }
    return QJsonDocument(QJsonObject{{u"orders"_s, list}}).toJson(QJsonDocument::Compact);
}

class AutoPrintTest : public ApiTest {
protected:
    QTemporaryDir folder;
    QSettings settings{folder.filePath(u"prefs.ini"_s), QSettings::IniFormat};
    ManualClock clock{receiptToday()};
    RecordingTransport transport;
    PrinterStore store{&settings, clock};
    // Declared after the store and the transport, so it is destroyed before them.
    CancelScope scope;
    QDateTime since;
    QList<double> timeouts;

    void SetUp() override
    {
        ApiTest::SetUp();
        client->setRequestObserver([this](const HttpRequest& request) { timeouts.append(request.timeoutSeconds); });
        store.setTransport(&transport);
        store.use(u"w1"_s, u"Lan"_s);
        store.upsert(PrinterConfig{u"p1"_s, u"Quầy"_s, u"127.0.0.1"_s, 9100, PaperWidth::mm80, PrintMode::Text, true});
        PrintOptions options;
        options.autoPrintOnPaid = true;
        store.setOptions(options);
        // The clock has not moved since setOptions, so this is exactly the time at which the
        // switch was turned on.
        since = clock.now();
        ASSERT_EQ(store.autoSince(), since);
    }

    void startLoop(bool canView = true)
    {
        scope.launch([this, canView]() -> QCoro::Task<> {
            co_await store.autoPrintLoop(client.get(), u"w1"_s, u"Lan"_s, canView);
        });
    }
    // Waits until the pass that asked for the orders the `count`th time is over and the loop sleeps.
    void awaitPass(int count)
    {
        ASSERT_TRUE(service.waitForRequestsTo("GET", u"/api/orders"_s, count));
        // The request reaches the service before its orders are printed, so the request count
        // alone would be too early. The one sleeper shows that printing is over too.
        ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 1; }));
    }
    // `count` is the total number of order requests so far, not an increment: the first nextPass
    // after awaitPass(1) takes 2.
    void nextPass(int count)
    {
        clock.advance(PrinterStore::autoPrintPeriod);
        awaitPass(count);
    }
};

TEST_F(AutoPrintTest, PrintsOrdersPaidSinceTheSwitchEarliestFirstAndEachOnce)
{
    // DH-0 is paid exactly at the boundary and counts, while DH-1 is one millisecond too early.
    // DH-3 is in time but cancelled, and DH-2 has no paid time. The rest arrive as 50, 20, 0
    // seconds and must print as 0, 20, 50.
    service.on("GET", u"/api/orders"_s,
               FakeReply::json(ordersReply({
                   {u"DH-5"_s, since.addSecs(50)},
                   {u"DH-4"_s, since.addSecs(20)},
                   {u"DH-3"_s, since.addSecs(30), u"cancelled"_s},
                   {u"DH-2"_s, std::nullopt},
                   {u"DH-1"_s, since.addMSecs(-1)},
                   {u"DH-0"_s, since},
               })));
    startLoop();
    awaitPass(1);
    EXPECT_EQ(transport.printed, (QStringList{u"DH-0"_s, u"DH-4"_s, u"DH-5"_s}));
    const RecordedRequest request = service.requestsTo("GET", u"/api/orders"_s).first();
    EXPECT_EQ(request.rawQuery, "page=1&limit=30");
    EXPECT_EQ(timeouts.first(), 30);
    EXPECT_EQ(clock.pendingDurations(), QList{std::chrono::milliseconds(8000)});

    // The service gives the same reply again, so only the recorded ids keep the three orders from
    // printing twice.
    nextPass(2);
    EXPECT_EQ(transport.printed.size(), 3) << "recorded orders print once";
    EXPECT_EQ(store.printedIds(), (QStringList{u"id-DH-0"_s, u"id-DH-4"_s, u"id-DH-5"_s}));
    // The record survives a restart.
    PrinterStore reloaded{&settings, clock};
    reloaded.use(u"w1"_s, u"Lan"_s);
    EXPECT_EQ(reloaded.printedIds(), store.printedIds());

    scope.cancel();
    ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 0; }));
}

TEST_F(AutoPrintTest, AFailureEndsThePassAndIsTriedAgainInTheNext)
{
    service.on("GET", u"/api/orders"_s,
               FakeReply::json(ordersReply({{u"DH-3"_s, since.addSecs(3)},
                                            {u"DH-2"_s, since.addSecs(2)},
                                            {u"DH-1"_s, since.addSecs(1)}})));
    // DH-1 is the earliest and prints; DH-2 then fails, so DH-3 is not attempted in this pass.
    // `failing` is not reset before the second pass, yet DH-2 prints there, so an entry counts for
    // one attempt.
    transport.failing = {u"DH-2"_s};
    startLoop();
    awaitPass(1);
    EXPECT_EQ(transport.printed, QStringList{u"DH-1"_s});
    EXPECT_TRUE(store.lastError());

    nextPass(2);
    EXPECT_EQ(transport.printed, (QStringList{u"DH-1"_s, u"DH-2"_s, u"DH-3"_s}));
    EXPECT_EQ(store.lastError(), std::nullopt);
}

TEST_F(AutoPrintTest, KeepsTheLastThreeHundredIds)
{
    int next = 0;
    // Each request hands out the next 30 orders. Ten replies carry 300 and the eleventh carries
    // the last one, hence eleven passes. Paid times rise with the number, so the print order is
    // the number order.
    service.onRequest("GET", u"/api/orders"_s, [&](const RecordedRequest&) {
        QList<Paid> page;
        for (int i = 0; i < 30 && next < 301; ++i, ++next)
            page.append({u"DH-%1"_s.arg(next, 3, 10, QLatin1Char('0')), since.addSecs(next)});
        return FakeReply::json(ordersReply(page));
    });
    startLoop();
    awaitPass(1);
    for (int pass = 2; pass <= 11; ++pass)
        nextPass(pass);
    EXPECT_EQ(transport.printed.size(), 301);
    // All 301 orders printed, but the record drops its oldest entry, id-DH-000, and keeps 001 to
    // 300.
    ASSERT_EQ(store.printedIds().size(), 300);
    EXPECT_EQ(store.printedIds().first(), u"id-DH-001"_s);
    EXPECT_EQ(store.printedIds().last(), u"id-DH-300"_s);
}

TEST_F(AutoPrintTest, SendsNothingWithoutTheRightOrWhileSwitchedOff)
{
    service.on("GET", u"/api/orders"_s, FakeReply::json(ordersReply({{u"DH-1"_s, since.addSecs(1)}})));
    // Without the right the loop returns by itself, so it can be awaited with no clock advance.
    // The order in the reply would otherwise qualify for printing.
    EXPECT_NO_THROW(await(store.autoPrintLoop(client.get(), u"w1"_s, u"Lan"_s, false)));
    EXPECT_TRUE(service.requests().isEmpty());

    store.setOptions(PrintOptions());
    startLoop();
    // Switched off, the loop sleeps on instead of returning. awaitPass would not do here, because
    // it waits for a request that must not come.
    ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 1; }));
    clock.advance(PrinterStore::autoPrintPeriod);
    ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 1; }));
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_TRUE(transport.printed.isEmpty());
}

} // namespace
