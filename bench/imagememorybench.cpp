#include "media/imagememory.h"

#include <QImage>
#include <QUrl>

#include <benchmark/benchmark.h>

using namespace marovelle;

namespace {

// A hit in a memory cache full of avatar-sized pictures: what every visible row pays per frame it binds.
void BM_ImageMemoryHit(benchmark::State& state)
{
    ImageMemory memory;
    QImage avatar(160, 160, QImage::Format_ARGB32_Premultiplied);
    avatar.fill(Qt::gray);
    for (int i = 0; i < 1000; ++i)
        memory.set(avatar, QUrl(QStringLiteral("https://cdn.example.vn/avatars/%1.jpg?sig=abc").arg(i)));
    const QUrl url(QStringLiteral("https://cdn.example.vn/avatars/500.jpg?sig=other"));
    for (auto _ : state) {
        auto hit = memory.image(url);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["entries"] = memory.count();
    state.counters["cost_MiB"] = double(memory.totalCost()) / (1024 * 1024);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImageMemoryHit);

} // namespace
