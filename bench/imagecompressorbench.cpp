/*
 * Times ImageCompressor::jpegData on a JPEG drawn and encoded in memory, so the run needs no
 * picture file. The input is made once and each iteration passes the same bytes. Input and output
 * sizes are reported beside the time, so a change in speed can be read against a change in how
 * much was written.
 */
#include "media/imagecompressor.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace marovelle;

namespace {

// A 12-megapixel (4000 × 3000) camera-like JPEG: gradients and detail, so the encoder has real work.
QByteArray twelveMegapixelPhoto()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 4000, 3000);
    sky.setColorAt(0, QColor(30, 90, 160));
    sky.setColorAt(1, QColor(230, 180, 90));
    painter.fillRect(image.rect(), sky);
    painter.setPen(QPen(QColor(20, 20, 20), 3));
    // Positions follow from i alone, so each run draws the same picture: i = 1 lands at (3919,
    // 2729) with radii 21 and 11.
    for (int i = 0; i < 400; ++i)
        painter.drawEllipse(QPoint((i * 7919) % 4000, (i * 104729) % 3000), 20 + i % 90, 10 + i % 60);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 92);
    return bytes;
}

void BM_JpegDownscale12Megapixel(benchmark::State& state)
{
    // Static, because the library may enter this function several times while it settles the
    // iteration count.
    static const QByteArray photo = twelveMegapixelPhoto();
    qint64 outputBytes = 0;
    for (auto _ : state) {
        const auto result = ImageCompressor::jpegData(photo, 2000, 0.82);
        benchmark::DoNotOptimize(result.data.data());
        outputBytes = result.data.size();
    }
    state.counters["input_KiB"] = double(photo.size()) / 1024;
    state.counters["output_KiB"] = double(outputBytes) / 1024;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JpegDownscale12Megapixel)->Unit(benchmark::kMillisecond);

} // namespace
