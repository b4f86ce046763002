// A refresh of a long chat: a fresh page of 40 messages (30 already shown, 10 of them changed, and 10 new)
// merged into 10,000 shown messages through the chat model, as the open chat's loop does every few seconds.
// The counters are the list model's signals per merge: rows inserted and changed, never a reset.

#include "conversations/chatviewmodel.h"
#include "fixedchatservice.h"
#include "foundation/listcache.h"

#include <QAbstractItemModel>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace marovelle;

namespace {

// Hands every model the same long chat and forgets what it is given.
class FixedCache final : public ListCache {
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
    constexpr int shown = 10000;
    QList<Message> history;
    for (int i = 1; i <= shown; ++i)
        history.append(chatBenchMessage(i));
    FixedCache cache;
    cache.stored = json::encode(history, json::Keys::CacheFile);

    auto service = std::make_shared<FixedChatService>();
    QList<Message> page;
    for (int i = shown - 29; i <= shown + 10; ++i) {
        Message m = chatBenchMessage(i);
        if (i > shown - 10 && i <= shown)
            m.status = MessageStatus::Read; // seen by the customer since
        page.prepend(m); // newest first
    }
    service->page = Paged<Message>{page, shown + 10, 1, 40};

    int inserted = 0, removed = 0, changed = 0, moved = 0, resets = 0, merges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Conversation conversation;
        conversation.id = QStringLiteral("c-1");
        auto model = std::make_unique<ChatViewModel>(conversation, service, &cache);
        QAbstractItemModel* rows = model->messageModel();
        QObject::connect(rows, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
            inserted += last - first + 1;
        });
        QObject::connect(rows, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int last) {
            removed += last - first + 1;
        });
        QObject::connect(rows, &QAbstractItemModel::rowsMoved, [&] { ++moved; });
        QObject::connect(rows, &QAbstractItemModel::dataChanged, [&] { ++changed; });
        QObject::connect(rows, &QAbstractItemModel::modelReset, [&] { ++resets; });
        state.ResumeTiming();

        model->refresh(); // the service answers at once, so the refresh is done when this returns
        ++merges;

        state.PauseTiming();
        if (model->messages().size() != shown + 10)
            state.SkipWithError("the merge lost or duplicated messages");
        model.reset();
        state.ResumeTiming();
    }
    state.counters["rows_inserted"] = double(inserted) / std::max(merges, 1);
    state.counters["rows_changed"] = double(changed) / std::max(merges, 1);
    state.counters["rows_removed"] = double(removed) / std::max(merges, 1);
    state.counters["rows_moved"] = double(moved) / std::max(merges, 1);
    state.counters["resets"] = double(resets) / std::max(merges, 1);
}

} // namespace

BENCHMARK(BM_ChatRefresh_Merge40Into10000)->Unit(benchmark::kMillisecond);
