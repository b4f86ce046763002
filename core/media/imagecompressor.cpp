#include "imagecompressor.h"

#include "foundation/threadpool.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <cmath>

namespace marovelle {

namespace {

// Pixel sizes are whole numbers: a fractional side (2000 × 1000.4997) covers its last partial pixel, as a
// bitmap renderer of that size would. The small allowance keeps 2000.0000000001 from becoming 2001.
int pixels(double length)
{
    return int(std::ceil(length - 1e-6));
}

} // namespace

ImageCompressor::Result ImageCompressor::jpegData(const QByteArray& bytes, double maxDimension, double quality)
{
    const Result unchanged{bytes, false};

    QBuffer input;
    input.setData(bytes);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return unchanged;

    // The size as shown, with the orientation tag applied (a quarter turn swaps the sides).
    QSize stored = reader.size();
    const bool quarterTurn = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    QSize upright = quarterTurn ? stored.transposed() : stored;

    double scale = 1.0;
    if (upright.isValid()) {
        const double longer = std::max(upright.width(), upright.height());
        if (maxDimension < longer)
            scale = maxDimension / longer;
    }
    if (!(scale > 0) || !std::isfinite(scale))
        return unchanged; // a non-positive or NaN limit leaves nothing to draw

    QImage image;
    if (upright.isValid() && scale < 1.0) {
        // Let the decoder scale while it decodes (JPEG decodes at 1/2, 1/4, 1/8 directly): a 12-megapixel
        // photo is never held at full size. The reader's scaled size is in stored orientation.
        const QSize target(std::max(1, pixels(upright.width() * scale)), std::max(1, pixels(upright.height() * scale)));
        reader.setScaledSize(quarterTurn ? target.transposed() : target);
        image = reader.read();
    } else {
        image = reader.read();
    }
    if (image.isNull())
        return unchanged;

    if (!upright.isValid()) {
        // A format that cannot tell its size before decoding: scale the decoded picture.
        const double longer = std::max(image.width(), image.height());
        if (maxDimension < longer) {
            const double factor = maxDimension / longer;
            image = image.scaled(std::max(1, pixels(image.width() * factor)),
                                 std::max(1, pixels(image.height() * factor)), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
        }
    }

    QByteArray out;
    QBuffer output(&out);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, "jpeg");
    // Qt's encoder takes a whole percentage.
    writer.setQuality(std::isfinite(quality) ? int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)) : -1);
    if (!writer.write(image) || out.isEmpty())
        return unchanged;
    return Result{out, true};
}

QCoro::Task<ImageCompressor::Result> ImageCompressor::compress(QByteArray bytes, double maxDimension, double quality)
{
    auto compressing =
        onThreadPool([bytes = std::move(bytes), maxDimension, quality] { return jpegData(bytes, maxDimension, quality); });
    co_return co_await std::move(compressing);
}

} // namespace marovelle
