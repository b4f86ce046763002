// The rows of a long open chat: building the day separators and runs of 10,000 messages through the row
// model, then one message appended to them as a send or a refresh does. The counters are the row model's
// signals per operation: the append inserts its row and changes only the rows whose run flag or status text
// moved, never a reset.

#include "conversations/customerrows.h"
#include "conversations/messagelistmodel.h"
#include "foundation/clock.h"
#include "rowsignalcounts.h"

#include <benchmark/benchmark.h>

#include <functional>

#include <algorithm>
#include <memory>

using namespace marovelle;

namespace {

Message message(int i)
{
    Message m;
    m.id = QStringLiteral("m%1").arg(i);
    // Runs of three from each side, a gap now and then, a new day every 500 messages.
    m.senderType = (i / 3) % 2 == 0 ? SenderType::Agent : SenderType::Contact;
    m.content = QStringLiteral("Tin nhắn số %1 về đơn bánh kem").arg(i);
    m.status = MessageStatus::Delivered;
    m.createdAt = QDateTime::fromSecsSinceEpoch(1714550400 + qint64(i) * 170 + qint64(i / 500) * 86400, Qt::UTC);
    return m;
}

constexpr int count = 10000;

QList<Message> history()
{
    QList<Message> messages;
    messages.reserve(count);
    for (int i = 0; i < count; ++i)
        messages.append(message(i));
    return messages;
}

void BM_ChatRows_Build10000(benchmark::State& state)
{
    const QList<Message> messages = history();
    ManualClock clock(messages.last().createdAt);
    RowSignalCounts counters;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MessageListModel source;
        CustomerRowModel rows;
        rows.setClock(clock);
        rows.setSource(&source);
        counters.watch(&rows);
        state.ResumeTiming();

        source.setRows(messages);
        ++runs;
        benchmark::DoNotOptimize(rows.rowCount());
    }
    counters.report(state, runs);
}

// One message more on the 10,000-message chat, a minute after the newest and from the same side (it joins that
// message's run), handed to the list model by `append` (given the shown list and the list with it, both made
// before the timing).
using Append = std::function<void(MessageListModel&, const QList<Message>& shown, const QList<Message>& appended)>;
void appendOneMore(benchmark::State& state, const Append& append)
{
    QList<Message> messages = history();
    ManualClock clock(messages.last().createdAt);
    Message next = message(count);
    next.senderType = messages.last().senderType;
    next.createdAt = messages.last().createdAt.addSecs(60);
    QList<Message> appended = messages;
    appended.append(next);
    // The 10,000 rows are made once: every pass appends and then, with the timer paused, takes the message
    // out again (at the end of the list, as cheap as the append), so a pass costs about what it measures.
    MessageListModel source;
    CustomerRowModel rows;
    rows.setClock(clock);
    rows.setSource(&source);
    source.setRows(messages);
    RowSignalCounts counters;
    counters.watch(&rows);
    int runs = 0;
    for (auto _ : state) {
        append(source, messages, appended);
        ++runs;

        state.PauseTiming();
        if (rows.rows().last().id != next.id)
            state.SkipWithError("the appended message has no row");
        counters.counting = false;
        source.setRange(messages.size(), appended.size(), {});
        counters.counting = true;
        state.ResumeTiming();
    }
    counters.report(state, runs);
}

void BM_ChatRows_AppendOneTo10000(benchmark::State& state)
{
    // As a send or a refresh appends: at the end of the list, the shown messages neither copied nor compared.
    appendOneMore(state, [](MessageListModel& source, const QList<Message>& shown, const QList<Message>& appended) {
        source.setRange(shown.size(), shown.size(), {appended.last()});
    });
}

// The same append handed over as the whole list with one more message: the list model compares every shown
// message to find the one that is new (what every change cost before changes were made in place).
void BM_ChatRows_SetWholeListWithOneMore10000(benchmark::State& state)
{
    appendOneMore(state, [](MessageListModel& source, const QList<Message>&, const QList<Message>& appended) {
        source.setRows(appended);
    });
}

} // namespace

BENCHMARK(BM_ChatRows_Build10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatRows_AppendOneTo10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatRows_SetWholeListWithOneMore10000)->Unit(benchmark::kMillisecond);
