// The pages a user waits for most: the first inbox page (20 conversations) and a chat page (40 messages),
// decoded with the kit and parsed with QJsonDocument alone, side by side. The ratio is the figure to watch.

#include "pagefixtures.h"

#include "conversations/conversation.h"
#include "conversations/message.h"
#include "foundation/paged.h"

#include <benchmark/benchmark.h>

using namespace marovelle;
using namespace marovelle::bench;

namespace {

// Shared by both page kinds. The expected count must be the one the body was built with, or the
// run is marked as failed.
template<typename Record>
void decodePage(benchmark::State& state, const QByteArray& body, qsizetype expected)
{
    for (auto _ : state) {
        Paged<Record> page = json::decode<Paged<Record>>(body);
        if (page.data.size() != expected)
            state.SkipWithError("an element did not decode");
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
    // Timed after the loop, so these runs add nothing to the benchmark's own time. Pages this
    // small parse quickly and one interruption would distort the ratio, hence the best of 20 for
    // each side.
    const qint64 parse = fastestOf(20, [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(body)); });
    const qint64 decode = fastestOf(20, [&] { benchmark::DoNotOptimize(json::decode<Paged<Record>>(body)); });
    // The decoder's cost as a multiple of the bare parse: 90 µs against 30 µs gives 3. A parse
    // time of 0 is raised to 1 ns before dividing.
    state.counters["x_QJsonDocument"] = double(decode) / double(std::max<qint64>(parse, 1));
}

void BM_InboxPage20_Decode(benchmark::State& state)
{
    // Built on the first entry and kept, so later entries with other iteration counts reuse the
    // same bytes.
    static const QByteArray body = conversationPage(20);
    decodePage<Conversation>(state, body, 20);
}

void BM_InboxPage20_QJsonDocumentOnly(benchmark::State& state)
{
    static const QByteArray body = conversationPage(20);
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(body));
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

void BM_ChatPage40_Decode(benchmark::State& state)
{
    // The 40 here and the 40 passed on below must change together.
    static const QByteArray body = messagePage(40);
    decodePage<Message>(state, body, 40);
}

void BM_ChatPage40_QJsonDocumentOnly(benchmark::State& state)
{
    // A separate copy from the decoding benchmark's, with equal contents, so either can be run
    // alone through a filter.
    static const QByteArray body = messagePage(40);
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(body));
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

} // namespace

BENCHMARK(BM_InboxPage20_QJsonDocumentOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InboxPage20_Decode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatPage40_QJsonDocumentOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatPage40_Decode)->Unit(benchmark::kMicrosecond);
