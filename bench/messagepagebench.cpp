// Decoding one page of 1,000 chat messages, against parsing the same bytes with QJsonDocument alone: the
// ratio is what the field tables, key conversion, dates and lenient fallbacks cost on top of the parse.

#include "pagefixtures.h"

#include "conversations/message.h"
#include "foundation/paged.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace marovelle;
using namespace marovelle::bench;

namespace {

const QByteArray& thousandMessages()
{
    static const QByteArray body = messagePage(1000);
    return body;
}

void BM_MessagePage_QJsonDocumentOnly(benchmark::State& state)
{
    const QByteArray& body = thousandMessages();
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(body);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

void BM_MessagePage_Decode1000(benchmark::State& state)
{
    const QByteArray& body = thousandMessages();
    for (auto _ : state) {
        Paged<Message> page = json::decode<Paged<Message>>(body);
        if (page.data.size() != 1000)
            state.SkipWithError("a message did not decode");
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
    state.counters["messages/s"] = benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate);

    // Both measured here, side by side, so the ratio does not depend on which benchmark ran under which load.
    const qint64 parse = fastestOf(5, [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(body)); });
    const qint64 decode = fastestOf(5, [&] { benchmark::DoNotOptimize(json::decode<Paged<Message>>(body)); });
    state.counters["x_QJsonDocument"] = double(decode) / double(std::max<qint64>(parse, 1));
}

} // namespace

BENCHMARK(BM_MessagePage_QJsonDocumentOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessagePage_Decode1000)->Unit(benchmark::kMillisecond);
