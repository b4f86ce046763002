// An image receipt from document to printer bytes: a 576-dot (80 mm) receipt of about 2,400 rows drawn at one
// pixel per dot, dithered and cut into raster bands, with each stage on its own.

#include "printing/escposbuilder.h"
#include "printing/receiptdocument.h"
#include "printing/receiptrenderer.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// Builds 79 lines: 7 of heading, three for each of 22 items and 6 of footer. The Vietnamese text
// with its stacked accents makes the renderer handle more than plain ASCII.
ReceiptDocument longReceipt()
{
    QList<ReceiptLine> lines{ReceiptLine::title(u"Tiệm Bánh Lan"_s), ReceiptLine::center(u"12 Lê Lợi, Huế"_s),
                             ReceiptLine::blank(), ReceiptLine::center(u"HÓA ĐƠN"_s), ReceiptLine::divider(),
                             ReceiptLine::pair(u"Khách"_s, u"Phạm Quỳnh Hương"_s), ReceiptLine::divider()};
    for (int n = 0; n < 22; ++n) {
        lines.append(ReceiptLine::plain(u"Bánh mì thịt nướng đặc biệt số %1"_s.arg(n + 1), true));
        // The amounts are fixed text, not computed. The printed total fits 22 items of 70.000 plus
        // 5.000 each, or 1.650.000, so a change to the item count calls for a new total below.
        lines.append(ReceiptLine::pair(u"  2 x 35.000₫"_s, u"70.000₫"_s));
        lines.append(ReceiptLine::plain(u"  + Thêm pa tê (5.000₫)"_s));
    }
    lines.append({ReceiptLine::divider(), ReceiptLine::pair(u"TỔNG CỘNG"_s, u"1.650.000₫"_s, true),
                  ReceiptLine::blank(), ReceiptLine::center(u"Cảm ơn quý khách!"_s), ReceiptLine::divider(),
                  ReceiptLine::title(u"DH-0042"_s)});
    return ReceiptDocument{lines};
}

void BM_ReceiptImageBytes(benchmark::State& state)
{
    // Built once outside the timed loop, so only rendering and the conversion to printer bytes are
    // measured.
    const ReceiptDocument doc = longReceipt();
    qint64 rows = 0;
    for (auto _ : state) {
        const auto bitmap = ReceiptRenderer::bitmap(doc, PaperWidth::mm80);
        const QByteArray bytes = ReceiptDocument::escPosImage(*bitmap, true);
        benchmark::DoNotOptimize(bytes.constData());
        rows = bitmap->height;
    }
    state.counters["rows"] = double(rows);
    // kIsRate divides the number of iterations by the measured time, giving receipts per second.
    state.counters["receipts/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceiptImageBytes)->Unit(benchmark::kMillisecond);

void BM_ReceiptDraw(benchmark::State& state)
{
    const ReceiptDocument doc = longReceipt();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReceiptRenderer::draw(doc, PaperWidth::mm80).constBits());
}
BENCHMARK(BM_ReceiptDraw)->Unit(benchmark::kMillisecond);

void BM_ReceiptDitherAndRaster(benchmark::State& state)
{
    // Drawn once before the loop, which keeps the drawing out of this benchmark's time.
    const QImage gray = ReceiptRenderer::draw(longReceipt(), PaperWidth::mm80);
    const QByteArray rows(reinterpret_cast<const char*>(gray.constBits()), gray.sizeInBytes());
    for (auto _ : state) {
        const MonochromeBitmap bitmap = MonochromeBitmap::dithered(rows, gray.width(), gray.height());
        // A fresh builder for every pass, so the output of earlier passes does not pile up in it.
        EscPosBuilder builder;
        builder.raster(bitmap);
        benchmark::DoNotOptimize(builder.data().constData());
    }
    state.counters["rows"] = double(gray.height());
    // Counts the bytes of the drawn image that go in, not the printer bytes that come out.
    state.SetBytesProcessed(state.iterations() * rows.size());
}
BENCHMARK(BM_ReceiptDitherAndRaster)->Unit(benchmark::kMillisecond);

} // namespace
