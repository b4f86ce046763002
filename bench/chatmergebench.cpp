// An open chat of 10,000 shown messages, in both chats: the refresh loop merging a fresh newest page of 40
// (30 of them shown already, 10 of those changed, and 10 new), as the open chat does every few seconds, and
// in the internal chat a scroll to the top putting an older page of 40 in front. The counters are the
// message list's signals per operation: rows inserted and changed in place, never a reset.

#include "conversations/chatviewmodel.h"
#include "fixedchatservice.h"
#include "foundation/listcache.h"
#include "internalchat/internalchatviewmodel.h"
#include "rowsignalcounts.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace marovelle;

namespace {

constexpr int mergeShown = 10000;

// Times `operation` on a model `make` gives (untimed), which answers at once, so the operation is done when
// it returns; `fault` says what is wrong with the list it left, if anything.
template <class Make, class Operation, class Fault>
void measureMerge(benchmark::State& state, Make make, Operation operation, Fault fault)
{
    RowSignalCounts counts;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = make();
        counts.watch(model->messageModel());
        state.ResumeTiming();

        operation(*model);
        ++runs;

        state.PauseTiming();
        if (const char* wrong = fault(*model))
            state.SkipWithError(wrong);
        model.reset();
        state.ResumeTiming();
    }
    counts.report(state, runs);
}

// --- The customer chat: it starts from the cache, which hands every model the same long chat.

class FixedChatCache final : public ListCache {
public:
    QByteArray stored;
    std::optional<QByteArray> loadData(const QString&) override { return stored; }
    void saveData(const QByteArray&, const QString&) override {}
    void remove(const QString&) override {}
    // The app's cache encodes and writes off the GUI thread: none of that is the refresh's time.
    void storeLater(std::function<QByteArray()>, const QString&) override {}
};

void BM_ChatRefresh_Merge40Into10000(benchmark::State& state)
{
    QList<Message> history;
    for (int i = 1; i <= mergeShown; ++i)
        history.append(chatBenchMessage(i));
    FixedChatCache cache;
    cache.stored = json::encode(history, json::Keys::CacheFile);

    auto service = std::make_shared<FixedChatService>();
    QList<Message> page;
    for (int i = mergeShown - 29; i <= mergeShown + 10; ++i) {
        Message m = chatBenchMessage(i);
        if (i > mergeShown - 10 && i <= mergeShown)
            m.status = MessageStatus::Read; // seen by the customer since
        page.prepend(m); // newest first
    }
    service->page = Paged<Message>{page, mergeShown + 10, 1, 40};

    Conversation conversation;
    conversation.id = QStringLiteral("c-1");
    measureMerge(
        state, [&] { return std::make_unique<ChatViewModel>(conversation, service, &cache); },
        [](ChatViewModel& model) { model.refresh(); },
        [](ChatViewModel& model) {
            return model.messages().size() != mergeShown + 10 ? "the merge lost or duplicated messages" : nullptr;
        });
}

// --- The internal chat: it is loaded from a service that answers at once from fixed data.

QList<InternalMessage> internalBenchMessages(int first, int last)
{
    QList<InternalMessage> out;
    for (int i = first; i <= last; ++i) {
        InternalMessage m;
        m.id = QStringLiteral("m%1").arg(i);
        m.chatId = QStringLiteral("c-1");
        m.senderId = i % 3 == 0 ? QStringLiteral("u-me") : QStringLiteral("u-an");
        m.type = QStringLiteral("text");
        m.content = QStringLiteral("Tin nhắn số %1 về ca làm chiều nay").arg(i);
        m.createdAt = QDateTime::fromSecsSinceEpoch(1714550400 + qint64(i) * 30, Qt::UTC);
        out.append(m);
    }
    return out;
}

// A model showing messages 40001 … 50000 (the ids leave room for older pages), more to page back to; the
// service then hands out `next`.
auto loadedInternalChat(const std::shared_ptr<FixedInternalChatService>& service, QList<InternalMessage> next)
{
    return [service, next = std::move(next)] {
        InternalChatSummary row;
        row.id = QStringLiteral("c-1");
        row.type = QStringLiteral("group");
        auto model = std::make_unique<InternalChatViewModel>(row, service, QStringLiteral("u-me"));
        service->page = InternalMessagesPage{internalBenchMessages(40001, 40000 + mergeShown), true, {}};
        model->load();
        service->page = InternalMessagesPage{next, true, {}};
        return model;
    };
}

void BM_InternalChat_Merge40Into10000(benchmark::State& state)
{
    QList<InternalMessage> fresh = internalBenchMessages(40000 + mergeShown - 29, 40000 + mergeShown + 10);
    for (int i = 20; i < 30; ++i)
        fresh[i].reactions = QList<InternalMessage::Reaction>{{QStringLiteral("👍"), {QStringLiteral("u-an")}}};
    measureMerge(
        state, loadedInternalChat(std::make_shared<FixedInternalChatService>(), fresh),
        [](InternalChatViewModel& model) { model.refresh(); },
        [](InternalChatViewModel& model) {
            return model.messages().size() != mergeShown + 10 ? "the merge lost or duplicated messages" : nullptr;
        });
}

void BM_InternalChat_PrependOlder40(benchmark::State& state)
{
    const QList<InternalMessage> older = internalBenchMessages(40001 - 40, 40000);
    measureMerge(
        state, loadedInternalChat(std::make_shared<FixedInternalChatService>(), older),
        [](InternalChatViewModel& model) { model.loadOlder(); },
        [&older](InternalChatViewModel& model) {
            return model.messages().size() != mergeShown + 40 || model.messages().first().id != older.first().id
                       ? "the older page did not land in front"
                       : nullptr;
        });
}

} // namespace

BENCHMARK(BM_ChatRefresh_Merge40Into10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InternalChat_Merge40Into10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InternalChat_PrependOlder40)->Unit(benchmark::kMillisecond);
