#include "mediatestsupport.h"

#include "media/imagecompressor.h"
#include "testsupport.h"

#include <QImageReader>
#include <QPainter>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;

namespace {

QImage decoded(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

bool isJpeg(const QByteArray& bytes)
{
    return bytes.startsWith("\xff\xd8\xff");
}

// The first value of the first quantisation table: libjpeg scales the standard luminance DC step of 16
// by the quality, so it tells the quality the encoder was given (16 at 50, 6 at 82).
int luminanceDcStep(const QByteArray& jpeg)
{
    const qsizetype marker = jpeg.indexOf("\xff\xdb");
    if (marker < 0 || marker + 5 >= jpeg.size())
        return -1;
    return quint8(jpeg.at(marker + 5));
}

bool near(QColor actual, QColor expected)
{
    return std::abs(actual.red() - expected.red()) < 40 && std::abs(actual.green() - expected.green()) < 40 &&
           std::abs(actual.blue() - expected.blue()) < 40;
}

} // namespace

TEST(ImageCompressor, ATurnedPhotoComesBackUprightScaledAndAtTheGivenQuality)
{
    // Stored sideways as 400 × 300: the top-left quarter green, the bottom-left quarter red, the right
    // half blue. Its tag asks for a quarter turn clockwise, so upright it is 300 × 400 with red at the
    // top left, green at the top right and blue below.
    QImage stored(400, 300, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    QPainter painter(&stored);
    painter.fillRect(0, 0, 200, 150, Qt::green);
    painter.fillRect(0, 150, 200, 150, Qt::red);
    painter.end();
    const QByteArray photo = withExifOrientation(encodedImage(stored, "JPEG", 90), 6);

    const ImageCompressor::Result result = ImageCompressor::jpegData(photo, 200, 0.82);
    ASSERT_TRUE(result.isJpeg);
    ASSERT_TRUE(isJpeg(result.data));
    EXPECT_EQ(result.data.indexOf("Exif"), -1); // no metadata survives, so nothing turns it a second time
    EXPECT_EQ(luminanceDcStep(result.data), 6);

    const QImage image = decoded(result.data);
    ASSERT_EQ(image.size(), QSize(150, 200));
    EXPECT_TRUE(near(image.pixelColor(37, 50), Qt::red)) << image.pixelColor(37, 50).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(112, 50), Qt::green)) << image.pixelColor(112, 50).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(75, 150), Qt::blue)) << image.pixelColor(75, 150).name().toStdString();
}

TEST(ImageCompressor, ScalesTheLongerSideDownToTheLimitAndNeverUp)
{
    const struct {
        const char* name;
        QSize input;
        const char* format;
        QSize expected;
    } cases[] = {
        {"landscape", {400, 300}, "JPEG", {200, 150}},
        {"portrait", {300, 400}, "JPEG", {150, 200}},
        {"exactly the limit, re-encoded all the same", {200, 100}, "PNG", {200, 100}},
        // 201 × 101 at 200/201 is 200 × 100.497…; the partial last row is kept.
        {"just over the limit", {201, 101}, "JPEG", {200, 101}},
        {"a thin strip", {100, 3}, "PNG", {100, 3}},
        {"small", {64, 48}, "PNG", {64, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage source(c.input, QImage::Format_RGB32);
        source.fill(QColor(200, 120, 40));
        const auto result = ImageCompressor::jpegData(encodedImage(source, c.format), 200, 0.82);
        ASSERT_TRUE(result.isJpeg);
        ASSERT_TRUE(isJpeg(result.data));
        EXPECT_EQ(decoded(result.data).size(), c.expected);
    }
}

TEST(ImageCompressor, QualityReachesTheEncoder)
{
    QImage source(320, 240, QImage::Format_RGB32);
    source.fill(Qt::darkCyan);
    const QByteArray png = encodedImage(source, "PNG");
    EXPECT_EQ(luminanceDcStep(ImageCompressor::jpegData(png, 2000, 0.82).data), 6);
    EXPECT_EQ(luminanceDcStep(ImageCompressor::jpegData(png, 2000, 0.5).data), 16);
    EXPECT_EQ(luminanceDcStep(ImageCompressor::jpegData(png, 2000, 1.0).data), 1);
}

TEST(ImageCompressor, BytesThatAreNoPictureComeBackUnchangedAndSaySo)
{
    QImage source(32, 32, QImage::Format_RGB32);
    source.fill(Qt::white);
    const QByteArray truncated = encodedImage(source, "PNG").left(20);
    for (const QByteArray& input : {QByteArray(), QByteArray("hóa đơn.txt: không phải ảnh"), truncated}) {
        const auto result = ImageCompressor::jpegData(input, 2000, 0.82);
        EXPECT_FALSE(result.isJpeg);
        EXPECT_EQ(result.data, input);
    }
    // A limit that leaves nothing to draw keeps the input too.
    const QByteArray png = encodedImage(source, "PNG");
    for (double limit : {0.0, -5.0}) {
        SCOPED_TRACE(limit);
        const auto result = ImageCompressor::jpegData(png, limit, 0.82);
        EXPECT_FALSE(result.isJpeg);
        EXPECT_EQ(result.data, png);
    }
    // No limit at all (NaN is not less than any side) scales nothing.
    EXPECT_EQ(decoded(ImageCompressor::jpegData(png, std::nan(""), 0.82).data).size(), QSize(32, 32));
}

TEST(ImageCompressor, CompressRunsOffTheCallingThreadAndGivesTheSameResult)
{
    QImage source(300, 200, QImage::Format_RGB32);
    source.fill(Qt::magenta);
    const QByteArray png = encodedImage(source, "PNG");
    const auto result = await(ImageCompressor::compress(png, 100, 0.82));
    ASSERT_TRUE(result.isJpeg);
    EXPECT_EQ(decoded(result.data).size(), QSize(100, 67)); // 66.67 rows cover 67
    EXPECT_EQ(result.data, ImageCompressor::jpegData(png, 100, 0.82).data);
}
