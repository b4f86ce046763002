// Receipts end to end: the document, its text or its rendered image, through the LAN transport to the fake
// printer, and back through the ESC/POS decoder; OCR and a QR reader check what the image receipts carry.
#include "fakes/escposdecoder.h"
#include "fakes/fakeprinter.h"
#include "fakes/fakeservice.h"
#include "printing/receiptrenderer.h"
#include "printingsupport.h"
#include "receiptfixtures.h"
#include "testsupport.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;
using namespace marovelle::testing;
using marovelle::fakes::EscPosDecoded;
using marovelle::fakes::EscPosDecoder;
using marovelle::fakes::EscPosItem;
using marovelle::fakes::FakePrinter;

namespace {

// Each test gets its own clock, transport and scope. Time moves only when a test advances the
// clock, so the transport's closing pause lasts until the test ends it.
class ReceiptPrintTest : public ::testing::Test {
protected:
    // Declared before the transport, which is built with it: members are constructed in this order
    // and destroyed in reverse, so the clock outlives its user.
    ManualClock clock;
    LanPrintTransport transport{clock};
    CancelScope scope;

    // Prints through the transport and decodes what the printer received.
    EscPosDecoded print(const QByteArray& bytes, PaperWidth paper, PrintMode mode)
    {
        // A new printer for each call, so the first connection is the one belonging to this job
        // even when a test prints several times.
        FakePrinter printer;
        auto outcome = startSend(scope, transport, bytes, loopbackPrinter(printer.port(), paper, mode));
        // Both conditions matter: the bytes must be in, and the transport must already be sleeping
        // on the clock, or the advance below would come before the pause it is meant to end. The
        // count covers the whole clock, so anything else left sleeping on it would keep this from
        // being met. The checks are EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(spinUntil([&] { return printer.bytesReceived() == bytes.size() && clock.sleepers() == 2; }));
        clock.advance(LanPrintTransport::finishingPause);
        // Checked without spinning the event loop first, so advancing the clock has to carry the
        // send through to its result before it returns.
        EXPECT_TRUE(outcome->sent);
        EXPECT_TRUE(spinUntil([&] { return !printer.connections().isEmpty() && printer.connections().first().closed; }));
        // value(0) gives an empty connection when there was none, so a failed wait above ends in
        // reported failures and not in an out-of-range access.
        return EscPosDecoder::decode(printer.connections().value(0).bytes);
    }
};

// Pads between the two texts to fill the line: "Ngay" (4) and "17/12/2026 08:05" (16) get 12
// spaces in 32 columns. Texts that are too long together get no space and are not cut. The default
// is the width the 58 mm text receipt uses.
QString row(const QString& left, const QString& right, int columns = 32)
{
    return left + QString(columns - left.size() - right.size(), u' ') + right;
}

TEST_F(ReceiptPrintTest, ATextReceiptPrintsFoldedLines)
{
    // The true asks for the closing cut checked below. No rendered code is passed, so the QR
    // contributes just its caption, the last text line.
    const EscPosDecoded decoded = print(fixtureReceiptDocument().escPosText(PaperWidth::mm58, true), PaperWidth::mm58,
                                        PrintMode::Text);
    const QString rule(32, u'-');
    // The lines are compared exactly, so the ? that ends each amount is a character expected on
    // paper and not a wildcard. Accented letters come out as their plain ASCII bases.
    EXPECT_EQ(decoded.textLines(),
              (QStringList{u"Tiem Banh Lan"_s,
                           u"12 Le Loi, Hue"_s,
                           u"DT: 0905 123 456"_s,
                           u""_s,
                           u"HOA DON"_s,
                           rule,
                           row(u"Ngay"_s, u"17/12/2026 08:05"_s),
                           row(u"Loai"_s, u"Giao hang"_s),
                           row(u"Nguon"_s, u"Web"_s),
                           row(u"Khach"_s, u"Pham Quynh Huong"_s),
                           row(u"So ban"_s, u"7"_s),
                           rule,
                           u"Pho bo dac biet"_s,
                           row(u"  2 x 55.000?"_s, u"110.000?"_s),
                           u"+ Them thit (15.000?)"_s,
                           u"+ Hanh"_s,
                           u"Tra da"_s,
                           row(u"  1 x 5.000?"_s, u"5.000?"_s),
                           rule,
                           row(u"Tam tinh"_s, u"130.000?"_s),
                           row(u"Giam gia"_s, u"-10.000?"_s),
                           row(u"TONG CONG"_s, u"120.000?"_s),
                           rule,
                           u"Chuyen khoan: Vietcombank"_s,
                           u"STK: 0123456789"_s,
                           u"NGUYEN THI LAN"_s,
                           u"Noi dung: DH0042"_s,
                           rule,
                           u"Ghi chu: It cay"_s,
                           u""_s,
                           u"Cam on quy khach!"_s,
                           rule,
                           u"DH-0042"_s,
                           u""_s,
                           u"Quet ma de thanh toan"_s}));

    const QList<EscPosItem>& items = decoded.items;
    // Stops the test here if there are too few items for the fixed positions read below: the
    // initialize, the title, the feed and the cut.
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items.first().kind, EscPosItem::Kind::Initialize);
    EXPECT_TRUE(items[1].bold && items[1].align == 1) << "the shop name is a bold centred title";
    EXPECT_EQ(items[items.size() - 2].kind, EscPosItem::Kind::Feed);
    EXPECT_EQ(items[items.size() - 2].lines, 4);
    EXPECT_EQ(items.last().kind, EscPosItem::Kind::Cut);
    const auto total = std::find_if(items.begin(), items.end(),
                                    [](const EscPosItem& i) { return i.text.startsWith(u"TONG CONG"_s); });
    EXPECT_TRUE(total->bold && total->align == 0);
}

TEST_F(ReceiptPrintTest, AnImageReceiptIsOneImageOfThePaperWidth)
{
    for (PaperWidth paper : paperWidth::allCases()) {
        SCOPED_TRACE(paperWidth::rawValue(paper));
        // The null image means no QR picture is at hand; the receipt must still render without it.
        auto rendering = ReceiptRenderer::render(fixtureReceiptDocument(), paper, QImage());
        const std::optional<MonochromeBitmap> bitmap = await(std::move(rendering));
        ASSERT_TRUE(bitmap);
        const EscPosDecoded decoded = print(ReceiptDocument::escPosImage(*bitmap, false), paper, PrintMode::Image);
        // The decoder joins bands that follow each other, so one Image is expected however many
        // bands the bytes hold. With false as the last argument of escPosImage, the job ends at
        // the feed, without a cut.
        EXPECT_EQ(decoded.kinds(), (QList<EscPosItem::Kind>{EscPosItem::Kind::Initialize, EscPosItem::Kind::Image,
                                                             EscPosItem::Kind::Feed}));
        ASSERT_EQ(decoded.images().size(), 1);
        const QImage image = decoded.images().first();
        EXPECT_EQ(image.width(), paperWidth::dots(paper));
        EXPECT_EQ(image.height(), bitmap->height);
        EXPECT_GT(image.height(), 300) << "the bands are joined";
        // The width is in the name so that one pass of the loop does not overwrite the picture of
        // another.
        image.save(screenshotPath(u"receipt-%1mm.png"_s.arg(paperWidth::rawValue(paper))));
    }
}

// A printer may talk back the whole time (status bytes, or a device that is no printer at all): what it sends
// is thrown away as it comes, so even far more than the receipt leaves the process's size alone, and the job
// ends as with a quiet printer.
TEST_F(ReceiptPrintTest, APrinterThatTalksBackWithoutPauseCostsNoMemory)
{
    auto rendering = ReceiptRenderer::render(fixtureReceiptDocument(), PaperWidth::mm80, QImage());
    const std::optional<MonochromeBitmap> bitmap = await(std::move(rendering));
    ASSERT_TRUE(bitmap);
    const QByteArray bytes = ReceiptDocument::escPosImage(*bitmap, false);
    constexpr qint64 mebibyte = 1024 * 1024;
    // Four times the growth allowed below, so a transport that kept what it receives would clearly
    // exceed the limit.
    constexpr qint64 talked = 128 * mebibyte;

    FakePrinter printer(FakePrinter::Mode::TalksBack);
    // Taken after the receipt is rendered and the printer is set up, so their memory is not
    // counted as growth.
    const qint64 before = residentBytes();
    // A reading of 0 would make the later difference meaningless and let the test pass without
    // having measured anything.
    ASSERT_GT(before, 0);
    auto outcome = startSend(scope, transport, bytes, loopbackPrinter(printer.port(), PaperWidth::mm80, PrintMode::Image));
    // The whole receipt is in, the connection holds its closing pause, and the printer has not stopped talking.
    ASSERT_TRUE(spinUntil([&] {
        // The pause cannot run out while the 128 MiB come in, because the manual clock stands
        // still until it is advanced below.
        return printer.bytesReceived() == bytes.size() && clock.sleepers() == 2 && printer.bytesSentBack() >= talked;
    }));
    EXPECT_LT(residentBytes() - before, 32 * mebibyte) << printer.bytesSentBack() << " bytes talked back";
    EXPECT_FALSE(outcome->finished());

    clock.advance(LanPrintTransport::finishingPause);
    EXPECT_TRUE(outcome->sent);
    ASSERT_TRUE(spinUntil([&] { return printer.connections().first().closed; }));
    // A second connection would mean that the job was sent again, which on a real printer is a
    // second receipt.
    ASSERT_EQ(printer.connections().size(), 1);
    const EscPosDecoded decoded = EscPosDecoder::decode(printer.connections().first().bytes);
    ASSERT_EQ(decoded.images().size(), 1);
    EXPECT_EQ(decoded.images().first().height(), bitmap->height);
    // Data still arriving around the close must not resume the waiting caller a second time.
    EXPECT_EQ(outcome->resumes, 1);
}

TEST_F(ReceiptPrintTest, TheImageTestPageReadsBackInVietnamese)
{
    const ReceiptDocument page = ReceiptDocument::testPage(fixtureStore(), u"Quầy 1"_s);
    const auto bitmap = ReceiptRenderer::bitmap(page, PaperWidth::mm80);
    ASSERT_TRUE(bitmap);
    const EscPosDecoded decoded = print(ReceiptDocument::escPosImage(*bitmap, true), PaperWidth::mm80, PrintMode::Image);
    ASSERT_EQ(decoded.images().size(), 1);
    // The picture is saved from the decoded bytes, so the OCR reads what reached the printer and
    // not what the renderer produced.
    const QString path = screenshotPath(u"testpage-80mm.png"_s);
    ASSERT_TRUE(decoded.images().first().save(path));

    // Given stdout as its output name, tesseract writes the text there instead of to a file. The
    // language option needs the Vietnamese data installed.
    const QString text = QString::fromUtf8(runTool(u"tesseract"_s, {path, u"stdout"_s, u"-l"_s, u"vie"_s}));
    // Image receipts keep the accents that text receipts fold away. Looking for phrases, not the
    // whole page, leaves room for misread characters elsewhere.
    EXPECT_TRUE(text.contains(u"Phạm Quỳnh Hương"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"In thử thành công"_s)) << text.toStdString();
}

TEST_F(ReceiptPrintTest, TheQrOfAnUnpaidOrderIsFetchedAndPrinted)
{
    const QByteArray content = "00020101021238570010A000000727012700069704360113012345678900208QRIBFTTA53037045406"
                               "1200005802VN62100806DH00426304ABCD";
    // With - as the output name the PNG comes back on standard output; -s 4 draws each module 4
    // pixels wide.
    const QByteArray png = runTool(u"qrencode"_s, {u"-o"_s, u"-"_s, u"-s"_s, u"4"_s, QString::fromLatin1(content)});
    ASSERT_FALSE(png.isEmpty());
    fakes::FakeService service;
    ASSERT_TRUE(service.start());
    service.on("GET", u"/qr/o-1.png"_s, fakes::FakeReply{200, png, {{"Content-Type", "image/png"}}});

    OrderDetail order = fixtureOrder();
    // Points the order at the local service in place of the fixture's address, so the fetch stays
    // on this machine.
    order.paymentQr->url = service.baseUrl().toString() + u"/qr/o-1.png"_s;
    const ReceiptDocument doc = ReceiptDocument::make(order, fixtureStore(), PrintOptions(), receiptToday(),
                                                      receiptZone);
    ASSERT_TRUE(doc.qrURL());

    QNetworkAccessManager network;
    // The fetch shares the clock with the transport, so it must leave nobody sleeping on it, or
    // the sleeper count that print waits for would not come out at 2.
    const std::optional<QImage> qr = await(ReceiptRenderer::fetchImage(network, clock, *doc.qrURL()));
    ASSERT_TRUE(qr);

    for (PaperWidth paper : paperWidth::allCases()) {
        SCOPED_TRACE(paperWidth::rawValue(paper));
        // A document holding nothing but the QR line gives a bitmap of the code alone, which the
        // text receipt then embeds as its single image.
        const auto code = ReceiptRenderer::bitmap(ReceiptDocument{{ReceiptLine::qr(*doc.qrURL())}}, paper, *qr);
        ASSERT_TRUE(code);
        const EscPosDecoded decoded = print(doc.escPosText(paper, true, code), paper, PrintMode::Text);
        ASSERT_EQ(decoded.images().size(), 1);
        const QImage image = decoded.images().first();
        EXPECT_EQ(image.width(), paperWidth::dots(paper));
        const QString path = screenshotPath(u"receipt-qr-%1mm.png"_s.arg(paperWidth::rawValue(paper)));
        ASSERT_TRUE(image.save(path));
        // With --raw zbarimg leaves out the code type before the data, and -q drops its summary;
        // trimmed removes the line end it adds. What remains must equal the encoded content byte
        // for byte.
        EXPECT_EQ(runTool(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, path}).trimmed(), content);
        EXPECT_EQ(decoded.textLines().last(), u"Quet ma de thanh toan"_s);

        // In an image receipt the code is drawn under its caption, in the one image of the receipt.
        const auto whole = ReceiptRenderer::bitmap(doc, paper, *qr);
        ASSERT_TRUE(whole);
        const EscPosDecoded printed = print(ReceiptDocument::escPosImage(*whole, true), paper, PrintMode::Image);
        ASSERT_EQ(printed.images().size(), 1);
        const QString wholePath = screenshotPath(u"receipt-image-qr-%1mm.png"_s.arg(paperWidth::rawValue(paper)));
        ASSERT_TRUE(printed.images().first().save(wholePath));
        EXPECT_EQ(runTool(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, wholePath}).trimmed(), content);
    }
}

TEST(EscPosDecoder, RefusesAnyOtherByteNamingItsOffset)
{
    // An unknown command is reported at its first byte and a line without its end at the length of
    // the input. The band cut short has an 8-byte header announcing 1 byte by 2 rows but only one
    // data byte; its offset is 8, where the data begins, not 9, where it runs out. fromHex skips
    // the spaces.
    const std::pair<QByteArray, qsizetype> cases[] = {
        {QByteArray::fromHex("1b40 41 0a ff"), 4},
        {QByteArray::fromHex("1b40 1b74 10"), 2},        // a code page: never sent
        {QByteArray::fromHex("1b40 41c3a9 0a"), 3},      // UTF-8 in a text line
        {QByteArray::fromHex("1b40 4142"), 4},           // a line without its LF
        {QByteArray::fromHex("1d763000 0100 0200 80"), 8}, // a band cut short
        {QByteArray::fromHex("1d2107"), 0},
    };
    for (const auto& [bytes, offset] : cases) {
        SCOPED_TRACE(bytes.toHex(' ').toStdString());
        try {
            EscPosDecoder::decode(bytes);
            // Reached only when decode did not throw. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "decoded";
        } catch (const fakes::EscPosDecodeError& error) {
            EXPECT_EQ(error.offset(), offset) << error.what();
        }
    }
    // Two bands of one byte by one row become a single 8 x 2 image. A set bit is black and the
    // highest bit is the leftmost dot: 80 blackens (0, 0) in the first row, 01 blackens (7, 1) in
    // the second.
    const EscPosDecoded two = EscPosDecoder::decode(QByteArray::fromHex("1d763000 0100 0100 80 1d763000 0100 0100 01"));
    ASSERT_EQ(two.images().size(), 1);
    EXPECT_EQ(two.images().first().size(), QSize(8, 2));
    EXPECT_EQ(two.images().first().pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(two.images().first().pixelColor(7, 1), QColor(Qt::black));
    EXPECT_EQ(two.images().first().pixelColor(1, 0), QColor(Qt::white));
}

} // namespace
