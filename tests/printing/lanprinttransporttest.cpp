/*
 * Sends payloads through LanPrintTransport to fake printers on loopback sockets and checks how
 * each send ends: sent, failed, timed out or cancelled. startSend launches the send in `scope` and
 * hands back an outcome that also counts how often the caller was resumed, which must be once. Two
 * kinds of waiting are kept apart: spinUntil lets real socket events happen, while the transport's
 * pause and time limit move only with clock.advance. The number of sleepers on the clock shows
 * which of those timers are running, so tests wait for it before advancing.
 */
#include "fakes/fakeprinter.h"
#include "printingsupport.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;
using namespace marovelle::testing;
using marovelle::fakes::FakePrinter;

namespace {

// Bytes that differ from one position to the next, so that a lost or repeated chunk shows.
QByteArray payload(qsizetype size)
{
    // 8192 is not a multiple of 251, so full chunks start at different places in the block: the
    // second starts at 8192 - 32 * 251 = 160. With a block of 256 bytes all full chunks would be
    // equal, and swapped ones would go unnoticed.
    QByteArray block(251, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 31 + 7);
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() < size)
        bytes.append(block.constData(), std::min<qsizetype>(block.size(), size - bytes.size()));
    return bytes;
}

class LanPrintTransportTest : public ::testing::Test {
protected:
    ManualClock clock;
    // The limit runs on the manual clock and covers the whole send, from connecting to the closing
    // pause.
    LanPrintTransport transport{clock, 8000ms};
    std::vector<qint64> chunks; // (Qt 6.4 compares two empty QLists through a null memcmp)
    CancelScope scope;

    void SetUp() override
    {
        transport.setChunkObserver([this](qint64 size) { chunks.push_back(size); });
    }
};

TEST_F(LanPrintTransportTest, SendsChunkByChunkThenPausesAndCloses)
{
    struct Case {
        qsizetype size;
        std::vector<qint64> chunks; // (Qt 6.4 compares two empty QLists through a null memcmp)
    };
    // 20000 bytes are two full chunks and 3616 more. An empty payload writes no chunk but still
    // connects and pauses, and exactly 8192 bytes must not be followed by an empty chunk.
    const Case cases[] = {{20000, {8192, 8192, 3616}}, {0, {}}, {8192, {8192}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The observer adds to one vector for the whole test, so each case starts by emptying it.
        chunks.clear();
        FakePrinter printer;
        const QByteArray data = payload(c.size);
        auto outcome = startSend(scope, transport, data, loopbackPrinter(printer.port()));

        // Everything arrived and the pause is running on the clock, beside the time limit: still connected.
        ASSERT_TRUE(spinUntil([&] { return printer.bytesReceived() == c.size && clock.sleepers() == 2; }));
        EXPECT_EQ(chunks, c.chunks);
        EXPECT_FALSE(printer.connections().first().closed);
        EXPECT_FALSE(outcome->finished());

        // The closing pause is 300 ms: one millisecond short of it the send is still open. The
        // result is then read without spinning, so the advance itself must complete the send.
        clock.advance(299ms);
        EXPECT_FALSE(outcome->finished());
        clock.advance(1ms);
        EXPECT_TRUE(outcome->sent);
        EXPECT_EQ(clock.sleepers(), 0) << "the time limit ends with the send";
        ASSERT_TRUE(spinUntil([&] { return printer.connections().first().closed; }));
        ASSERT_EQ(printer.connections().size(), 1);
        EXPECT_EQ(printer.connections().first().bytes, data);
        EXPECT_EQ(outcome->resumes, 1);
    }
}

TEST_F(LanPrintTransportTest, RefusedConnectionFailsAtOnceInVietnamese)
{
    auto refused = startSend(scope, transport, payload(10), loopbackPrinter(FakePrinter::refusedPort()));
    ASSERT_TRUE(spinUntil([&] { return refused->finished(); }));
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->kind(), PrintError::Kind::Connection);
    // Not the socket's English "Connection refused".
    EXPECT_EQ(refused->error->message(),
              u"Không in được: máy in từ chối kết nối. Kiểm tra địa chỉ IP và cổng (thường là 9100)."_s);
    // A send that fails early must also take its time limit off the clock.
    EXPECT_EQ(clock.sleepers(), 0);

    PrinterConfig noPort = loopbackPrinter(0);
    auto invalid = startSend(scope, transport, payload(10), noPort);
    // Nothing spins here: port 0 has to be refused before startSend returns.
    ASSERT_TRUE(invalid->finished());
    EXPECT_EQ(invalid->error, PrintError::connection(u"Cổng không hợp lệ"_s));
}

TEST_F(LanPrintTransportTest, APrinterThatNeverReadsEndsInTheTimeLimit)
{
    FakePrinter printer(FakePrinter::Mode::NeverRead);
    // 24 MiB is meant to be more than the socket buffers hold, so the send gets stuck part-way
    // when the printer does not read. More than one chunk shows that writing has begun.
    auto outcome = startSend(scope, transport, payload(24 * 1024 * 1024), loopbackPrinter(printer.port()));
    ASSERT_TRUE(spinUntil([&] { return !printer.connections().isEmpty() && chunks.size() > 1; }));

    clock.advance(7999ms);
    EXPECT_FALSE(outcome->finished());
    clock.advance(1ms);
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(*outcome->error, PrintError::timeout());
    EXPECT_EQ(outcome->error->message(),
              u"Không kết nối được máy in (quá thời gian). Kiểm tra máy in đã bật và cùng mạng Wi-Fi với máy tính."_s);
    // Counting every chunk as full can only overstate the bytes handed over, and even so the total
    // stays below the payload.
    EXPECT_LT(chunks.size() * LanPrintTransport::chunkSize, 24 * 1024 * 1024) << "the send stalled";
    // A peer that is not reading may not notice that the connection has closed, so the printer
    // starts reading before the check.
    printer.startReading();
    EXPECT_TRUE(spinUntil([&] { return printer.connections().first().closed; })) << "closed before resuming";
    EXPECT_EQ(outcome->resumes, 1);
}

TEST_F(LanPrintTransportTest, ANameThatDoesNotResolveWaitsForTheTimeLimit)
{
    PrinterConfig printer = loopbackPrinter(9100);
    // The .invalid domain is reserved and never resolves, so the outcome does not depend on the
    // network.
    printer.host = u"  may-in.invalid "_s;
    auto outcome = startSend(scope, transport, payload(10), printer);
    // The failed lookup is retried on the clock, beside the time limit.
    ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 2; }));
    EXPECT_FALSE(outcome->finished());
    clock.advance(8000ms);
    ASSERT_TRUE(outcome->finished());
    EXPECT_EQ(outcome->error, PrintError::timeout());
}

TEST_F(LanPrintTransportTest, AFailureRacingTheLimitSettlesOnce)
{
    for (bool limitFirst : {true, false}) {
        SCOPED_TRACE(limitFirst);
        // The printer drops the connection after 5000 bytes of a 4 MiB payload, well before the
        // send can complete.
        FakePrinter printer(FakePrinter::Mode::DropAfter, 5000);
        // The limit passes in the very moment the printer drops the connection, before the transport's socket
        // can have seen it.
        QObject context;
        // The connection ends with `context`, which is destroyed before the printer, so a close
        // during teardown cannot move the clock.
        if (limitFirst)
            QObject::connect(&printer, &FakePrinter::closed, &context, [this] { clock.advance(8000ms); });
        auto outcome = startSend(scope, transport, payload(4 * 1024 * 1024), loopbackPrinter(printer.port()));
        ASSERT_TRUE(spinUntil([&] { return outcome->finished(); }));
        // When the drop came first, passing the limit afterwards must neither replace the
        // connection error with a timeout nor resume the caller again.
        clock.advance(8000ms);
        ASSERT_TRUE(outcome->error);
        EXPECT_EQ(outcome->error->kind(), limitFirst ? PrintError::Kind::Timeout : PrintError::Kind::Connection);
        if (!limitFirst) {
            EXPECT_TRUE(outcome->error->detail().startsWith(u"máy in ngắt kết nối"_s))
                << outcome->error->detail().toStdString();
        }
        // Let the socket's late error arrive: nothing resumes the caller again.
        const int accepted = int(printer.connections().size());
        FakePrinter next;
        // An empty send to a second printer keeps the event loop turning up to a definite end,
        // which gives late events from the first socket time to arrive. The unchanged connection
        // count then shows that the failed send did not reconnect.
        auto probe = startSend(scope, transport, {}, loopbackPrinter(next.port()));
        ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 2; }));
        clock.advance(300ms);
        ASSERT_TRUE(probe->sent);
        EXPECT_EQ(outcome->resumes, 1);
        EXPECT_EQ(printer.connections().size(), accepted);
    }
}

TEST_F(LanPrintTransportTest, CancellingClosesTheConnection)
{
    FakePrinter printer(FakePrinter::Mode::NeverRead);
    auto outcome = startSend(scope, transport, payload(24 * 1024 * 1024), loopbackPrinter(printer.port()));
    ASSERT_TRUE(spinUntil([&] { return !printer.connections().isEmpty(); }));
    // Cancelling is an outcome of its own, without an error, and it must close the socket and
    // remove the time limit from the clock.
    scope.cancel();
    ASSERT_TRUE(spinUntil([&] { return outcome->finished(); }));
    EXPECT_TRUE(outcome->cancelled);
    EXPECT_FALSE(outcome->error);
    printer.startReading();
    EXPECT_TRUE(spinUntil([&] { return printer.connections().first().closed; }));
    EXPECT_EQ(clock.sleepers(), 0);
}

} // namespace
