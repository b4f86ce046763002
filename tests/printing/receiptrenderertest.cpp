#include "fakes/fakeservice.h"
#include "printing/receiptrenderer.h"
#include "printingsupport.h"
#include "receiptfixtures.h"
#include "testsupport.h"

#include <QBuffer>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;
using namespace marovelle::testing;
using marovelle::fakes::FakeReply;
using marovelle::fakes::FakeService;

namespace {

// The box of the drawing's dark pixels.
QRect inkBox(const QImage& gray, QRect within = {})
{
    if (within.isNull())
        within = gray.rect();
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (gray.constScanLine(y)[x] < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage blackSquare(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

TEST(ReceiptRenderer, DrawsAtThePaperWidthWithTheQrCentred)
{
    struct Case {
        PaperWidth paper;
        qreal side;
    };
    for (const Case& c : {Case{PaperWidth::mm58, 222.72}, Case{PaperWidth::mm80, 334.08}}) {
        SCOPED_TRACE(c.side);
        const int width = paperWidth::dots(c.paper);
        const ReceiptDocument qrOnly{{ReceiptLine::qr(u"https://qr"_s)}};
        const QImage code = ReceiptRenderer::draw(qrOnly, c.paper, blackSquare(25));
        EXPECT_EQ(code.width(), width);
        EXPECT_EQ(code.height(), int(std::ceil(10 + c.side + 10)));
        const QRect box = inkBox(code);
        EXPECT_NEAR(box.left(), (width - c.side) / 2, 1);
        EXPECT_NEAR(box.right() + 1, (width + c.side) / 2, 1);
        EXPECT_NEAR(box.top(), 10, 1);
        EXPECT_NEAR(box.bottom() + 1, 10 + c.side, 1);

        // Without an image a qr line draws nothing; the other lines stay where they were.
        EXPECT_TRUE(inkBox(ReceiptRenderer::draw(qrOnly, c.paper)).isNull());
        const ReceiptDocument withText{{ReceiptLine::qr(u"https://qr"_s), ReceiptLine::center(u"Phở"_s)}};
        EXPECT_EQ(inkBox(ReceiptRenderer::draw(withText, c.paper)).top(),
                  inkBox(ReceiptRenderer::draw(ReceiptDocument{{ReceiptLine::center(u"Phở"_s)}}, c.paper)).top() + 4);

        const auto bitmap = ReceiptRenderer::bitmap(fixtureReceiptDocument(), c.paper);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->width, width);
    }
    EXPECT_EQ(ReceiptRenderer::bitmap(ReceiptDocument(), PaperWidth::mm58)->height, 20) << "the margins alone";
}

TEST(ReceiptRenderer, LaysOutDividersPairsAndWrappedText)
{
    const QImage divider = ReceiptRenderer::draw(ReceiptDocument{{ReceiptLine::divider()}}, PaperWidth::mm58);
    EXPECT_EQ(divider.height(), 10 + 10 + 10);
    EXPECT_EQ(inkBox(divider), QRect(0, 14, 384, 2)) << "a 2-dot bar across the paper, 4 dots below the margin";

    // A pair row is as high as its taller side, both sides starting at its top, the right one flush right.
    const QString longLeft = u"Bánh mì thịt nướng đặc biệt thêm pa tê và trứng ốp la"_s;
    const QImage pair = ReceiptRenderer::draw(ReceiptDocument{{ReceiptLine::pair(longLeft, u"45.000₫"_s)}},
                                              PaperWidth::mm58);
    const QImage single = ReceiptRenderer::draw(ReceiptDocument{{ReceiptLine::pair(u"Bánh"_s, u"45.000₫"_s)}},
                                                PaperWidth::mm58);
    EXPECT_GT(pair.height(), 2 * single.height() - 20 - 4);
    const QRect right = inkBox(pair, QRect(300, 0, 84, pair.height()));
    const QRect left = inkBox(pair, QRect(0, 0, 100, pair.height()));
    EXPECT_NEAR(right.right(), 384 - 8, 2);
    EXPECT_NEAR(right.top(), left.top(), 3);
    EXPECT_LT(right.bottom(), left.bottom() - 20);

    // A word wider than the paper breaks instead of being cut off.
    const QImage word = ReceiptRenderer::draw(ReceiptDocument{{ReceiptLine::plain(QString(60, u'W'))}},
                                              PaperWidth::mm58);
    EXPECT_GT(word.height(), single.height() + 20);
    EXPECT_LE(inkBox(word).right(), 384 - 8);

    // The same document renders alike on the thread pool.
    const ReceiptDocument doc = fixtureReceiptDocument();
    EXPECT_EQ(await(ReceiptRenderer::render(doc, PaperWidth::mm80, QImage())),
              ReceiptRenderer::bitmap(doc, PaperWidth::mm80));
}

QByteArray pngOfSize(qsizetype size)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    blackSquare(8).save(&buffer, "PNG");
    // PNG readers stop at the image's end chunk: what follows only makes the body longer.
    png.append(QByteArray(size - png.size(), '\0'));
    return png;
}

class ReceiptQrFetchTest : public ::testing::Test {
protected:
    FakeService service;
    QNetworkAccessManager network;
    ManualClock clock;

    void SetUp() override { ASSERT_TRUE(service.start()); }
    QString url(const QString& path) const { return service.baseUrl().toString() + path; }
    std::optional<QImage> fetch(const QString& address)
    {
        return await(ReceiptRenderer::fetchImage(network, clock, address));
    }
};

TEST_F(ReceiptQrFetchTest, FetchesOnlyHttpsOrLoopbackWithoutCredentials)
{
    service.on("GET", u"/qr.png"_s, FakeReply{200, pngOfSize(100), {}});
    const QString refused[] = {
        u""_s,
        u"not a url"_s,
        u"ftp://127.0.0.1:%1/qr.png"_s.arg(service.port()),
        u"http://qr.example/qr.png"_s,
        u"http://lan:secret@127.0.0.1:%1/qr.png"_s.arg(service.port()),
        u"/qr.png"_s,
    };
    for (const QString& address : refused) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(fetch(address), std::nullopt);
    }
    EXPECT_TRUE(service.requests().isEmpty());

    const auto image = fetch(url(u"/qr.png"_s));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(8, 8));
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_FALSE(service.requests().first().hasHeader("Authorization"));
    EXPECT_FALSE(service.requests().first().hasHeader("Cookie"));
}

TEST_F(ReceiptQrFetchTest, GivesNothingForFailuresAndBodiesPastTheCap)
{
    struct Case {
        const char* name;
        FakeReply reply;
        bool image;
    };
    const Case cases[] = {
        {"exactly the cap", FakeReply{200, pngOfSize(ReceiptRenderer::maxQrBytes), {}}, true},
        {"one byte more", FakeReply{200, pngOfSize(ReceiptRenderer::maxQrBytes + 1), {}}, false},
        {"not found", FakeReply{404, pngOfSize(100), {}}, false},
        {"created", FakeReply{201, pngOfSize(100), {}}, false},
        {"no image", FakeReply{200, "<html></html>", {}}, false},
        {"dropped", FakeReply::drop(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.on("GET", u"/qr.png"_s, c.reply);
        EXPECT_EQ(fetch(url(u"/qr.png"_s)).has_value(), c.image);
    }
}

TEST_F(ReceiptQrFetchTest, GivesUpAfterEightSeconds)
{
    service.on("GET", u"/qr.png"_s, FakeReply::never());
    std::optional<std::optional<QImage>> result;
    CancelScope scope;
    scope.launch([&]() -> QCoro::Task<> { result = co_await ReceiptRenderer::fetchImage(network, clock, url(u"/qr.png"_s)); });
    ASSERT_TRUE(service.waitForRequests(1));
    clock.advance(7999ms);
    EXPECT_FALSE(result);
    clock.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::nullopt);
}

} // namespace
