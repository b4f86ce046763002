/*
 * Runs whole prints over local sockets: the store builds the receipt, fetches the payment QR from
 * a fake HTTP service and sends the bytes through the LAN transport to a fake printer, where they
 * are decoded again. A successful print ends only after the transport's closing pause, so start()
 * launches it and finish() moves the wire clock past that pause. Until then the print counts as
 * running, which lets a test hold one open while it tries another.
 */
#include "fakes/escposdecoder.h"
#include "fakes/fakeprinter.h"
#include "fakes/fakeservice.h"
#include "printing/printerstore.h"
#include "printingsupport.h"
#include "receiptfixtures.h"
#include "testsupport.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;
using namespace marovelle::testing;
using marovelle::fakes::EscPosDecoder;
using marovelle::fakes::EscPosItem;
using marovelle::fakes::FakePrinter;
using marovelle::fakes::FakeReply;
using marovelle::fakes::FakeService;
using Outcome = ReceiptPrinter::PrintOutcome;

namespace {

// Draws black and white columns and not a readable code, as the tests count raster images and do
// not scan them.
QByteArray qrPng()
{
    QImage image(21, 21, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; x += 2)
            image.setPixel(x, y, qRgb(0, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The store on a manual clock, its transport on another one (so that the transport's closing pause is let
// go by the test alone), and a fake service that serves the payment QR.
class PrintPipelineTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QSettings settings{folder.filePath(u"prefs.ini"_s), QSettings::IniFormat};
    ManualClock clock{receiptToday()};
    ManualClock wire;
    LanPrintTransport transport{wire};
    QNetworkAccessManager network;
    FakeService service;
    PrinterStore store{&settings, clock};
    // Declared last and so destroyed first, before the store, transport and service that its tasks
    // refer to.
    CancelScope scope;

    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        service.on("GET", u"/qr.png"_s, FakeReply{200, qrPng(), {{"Content-Type", "image/png"}}});
        service.on("GET", u"/missing.png"_s, FakeReply::empty(404));
        store.setTransport(&transport);
        store.setNetwork(&network);
        store.use(u"w1"_s, u"Tiệm Bánh Lan"_s);
    }

    // The base address is read when the order is built, after SetUp() has started the service.
    OrderDetail order(const QString& qrPath = u"/qr.png"_s) const
    {
        OrderDetail o = fixtureOrder();
        o.paymentQr->url = service.baseUrl().toString() + qrPath;
        return o;
    }

    // Starts a print; its outcome lands in the returned slot.
    std::shared_ptr<std::optional<Outcome>> start(std::function<QCoro::Task<Outcome>()> print)
    {
        // The task and the test share ownership of the slot, so it stays valid whichever ends
        // first. It is empty until the print returns.
        auto outcome = std::make_shared<std::optional<Outcome>>();
        scope.launch([print, outcome]() -> QCoro::Task<> { *outcome = co_await print(); });
        return outcome;
    }

    // Lets the send that is waiting in its closing pause end, and waits for the outcome.
    Outcome finish(const std::shared_ptr<std::optional<Outcome>>& outcome)
    {
        // Two sleepers on the wire clock are taken as the sign that the send has reached its
        // closing pause. A print can also end without getting there, so either condition stops the
        // wait.
        if (!spinUntil([&] { return outcome->has_value() || wire.sleepers() == 2; }))
            return Outcome::Failed;
        if (!outcome->has_value())
            wire.advance(LanPrintTransport::finishingPause);
        spinUntil([&] { return outcome->has_value(); });
        // No caller expects Busy, so a print that never ends makes its test fail instead of
        // blocking it.
        return outcome->value_or(Outcome::Busy);
    }

    Outcome printOn(std::optional<PrinterConfig> printer, OrderDetail o)
    {
        return finish(start([this, printer, o] { return store.print(o, printer); }));
    }
};

TEST_F(PrintPipelineTest, NoPrinterFailsWithItsTextEvenWhileAnotherPrintRuns)
{
    FakePrinter printer;
    EXPECT_EQ(await(store.print(order())), Outcome::Failed);
    EXPECT_EQ(store.lastError(), u"Chưa thêm máy in. Vào Hồ sơ → Máy in để thêm."_s);

    // printTest() brings its own printer, so it can run although the store has none.
    auto running = start([&] { return store.printTest(loopbackPrinter(printer.port())); });
    ASSERT_TRUE(spinUntil([&] { return wire.sleepers() == 2; }));
    ASSERT_TRUE(store.isPrinting());
    // The missing printer is noticed before the running print, so the outcome is Failed and not
    // Busy.
    EXPECT_EQ(await(store.print(order())), Outcome::Failed);
    EXPECT_EQ(store.lastError(), u"Chưa thêm máy in. Vào Hồ sơ → Máy in để thêm."_s);
    EXPECT_TRUE(store.isPrinting()) << "the missing printer leaves the running print's flag alone";
    EXPECT_EQ(finish(running), Outcome::Sent);
    EXPECT_FALSE(store.isPrinting());
}

TEST_F(PrintPipelineTest, ASecondPrintIsBusyAndTouchesNothingWhileTheFirstCompletes)
{
    FakePrinter printer;
    store.upsert(loopbackPrinter(printer.port()));
    auto first = start([&] { return store.print(order()); });
    ASSERT_TRUE(spinUntil([&] { return wire.sleepers() == 2; }));

    // The spies start after the first print has raised its flag, so a count of 0 means that the
    // refused calls signalled nothing.
    QSignalSpy printing(&store, &ReceiptPrinter::printingChanged);
    QSignalSpy errors(&store, &ReceiptPrinter::lastErrorChanged);
    EXPECT_EQ(await(store.print(order())), Outcome::Busy);
    EXPECT_EQ(await(store.printTest(loopbackPrinter(printer.port()))), Outcome::Busy);
    EXPECT_TRUE(store.isPrinting());
    EXPECT_EQ(printing.count(), 0);
    EXPECT_EQ(errors.count(), 0);

    EXPECT_EQ(finish(first), Outcome::Sent);
    // "Sent" means the bytes left this process; the printer reads them on its own turn.
    ASSERT_TRUE(spinUntil([&] { return !printer.connections().isEmpty() && printer.connections().first().closed; }));
    EXPECT_EQ(printer.connections().size(), 1);
}

TEST_F(PrintPipelineTest, ASuccessClearsTheErrorOfTheFailedPrintBefore)
{
    FakePrinter printer;
    EXPECT_EQ(printOn(loopbackPrinter(FakePrinter::refusedPort()), order()), Outcome::Failed);
    ASSERT_TRUE(store.lastError());
    EXPECT_TRUE(store.lastError()->startsWith(u"Không in được: "_s)) << store.lastErrorText().toStdString();
    EXPECT_FALSE(store.isPrinting());

    EXPECT_EQ(printOn(loopbackPrinter(printer.port()), order()), Outcome::Sent);
    EXPECT_EQ(store.lastError(), std::nullopt);
    EXPECT_FALSE(store.isPrinting());
}

TEST_F(PrintPipelineTest, BytesFollowTheModeTheCutAndTheQr)
{
    struct Case {
        const char* name;
        PrintMode mode;
        bool cut;
        QString qrPath;
        bool printQr;
        int qrFetches;
        int images; // raster images in the received bytes
    };
    // A QR that cannot be fetched does not stop the print. In text mode the QR is the only raster
    // image, so the count is 1 or 0; in image mode the receipt itself is the raster image, and the
    // count stays 1 with or without the QR.
    const Case cases[] = {
        {"text, QR off: nothing fetched", PrintMode::Text, true, u"/qr.png"_s, false, 0, 0},
        {"text with the QR", PrintMode::Text, true, u"/qr.png"_s, true, 1, 1},
        {"text, QR not found: printed without", PrintMode::Text, true, u"/missing.png"_s, true, 1, 0},
        {"image without cut", PrintMode::Image, false, u"/qr.png"_s, true, 1, 1},
        {"image, QR not found: printed", PrintMode::Image, true, u"/missing.png"_s, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The service lives through all the cases, so its list is emptied to count the fetches of
        // this case alone.
        service.clearRequests();
        PrintOptions options;
        options.printPaymentQr = c.printQr;
        store.setOptions(options);
        // A new printer for each case makes its first connection the one to look at.
        FakePrinter printer;
        PrinterConfig config = loopbackPrinter(printer.port(), PaperWidth::mm58, c.mode);
        config.cut = c.cut;

        ASSERT_EQ(printOn(config, order(c.qrPath)), Outcome::Sent);
        EXPECT_EQ(service.requests().size(), c.qrFetches);
        ASSERT_TRUE(spinUntil([&] { return !printer.connections().isEmpty() && printer.connections().first().closed; }));
        const QByteArray bytes = printer.connections().first().bytes;
        const auto decoded = EscPosDecoder::decode(bytes);
        EXPECT_EQ(decoded.images().size(), c.images);
        // The length is given because the cut command ends in a zero byte, where a plain C string
        // would stop.
        EXPECT_EQ(bytes.contains(QByteArray("\x1D\x56\x42\x00", 4)), c.cut);
        // With a cut, an image receipt ends in a feed of 4 lines and the cut command; without one
        // it ends in a feed of 6 lines. In text mode the order number must be readable among the
        // decoded lines.
        if (c.mode == PrintMode::Image)
            EXPECT_TRUE(bytes.endsWith(c.cut ? QByteArray("\x1B\x64\x04\x1D\x56\x42\x00", 7)
                                             : QByteArray("\x1B\x64\x06", 3)));
        else
            EXPECT_TRUE(decoded.textLines().join(u'\n').contains(u"DH-0042"_s));
    }
}

TEST_F(PrintPipelineTest, TheTestPageGoesToTheGivenPrinterNotTheDefault)
{
    FakePrinter given;
    FakePrinter other;
    PrinterConfig fallback = loopbackPrinter(other.port());
    // loopbackPrinter() gives the same id every time, so this one gets its own to be told apart
    // from the chosen printer. As the only printer in the store it is the default.
    fallback.id = u"default"_s;
    store.upsert(fallback);
    PrinterConfig chosen = loopbackPrinter(given.port());
    chosen.name = u"Bếp"_s;

    EXPECT_EQ(finish(start([&] { return store.printTest(chosen); })), Outcome::Sent);
    ASSERT_TRUE(spinUntil([&] { return !given.connections().isEmpty() && given.connections().first().closed; }));
    ASSERT_EQ(given.connections().size(), 1);
    EXPECT_TRUE(other.connections().isEmpty());
    const auto lines = EscPosDecoder::decode(given.connections().first().bytes).textLines().join(u'\n');
    // Text mode folds accented letters to ASCII, so "Bếp" arrives as "Bep".
    EXPECT_TRUE(lines.contains(u"Bep"_s)) << lines.toStdString();
}

} // namespace
