// The chat cache written after a refresh of a long chat. Two sides: what the GUI thread pays for a refresh of
// 10,000 shown messages that ends in a cache write (the merge, picking the newest 40 to keep and handing them to
// the writer thread), to set beside BM_ChatRefresh_Merge40Into10000 whose cache writes nothing; and what the
// writer thread then does for each such write (encoding the 40 kept messages, writing them beside the old file
// and renaming over it, no disk sync). The counter is the size of the file written.

#include "conversations/chatviewmodel.h"
#include "fixedchatservice.h"
#include "foundation/listcache.h"
#include "foundation/filelistcache.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace marovelle;

namespace {

// Every model starts from the same long chat; what it saves goes to the cache on disk.
class HistoryOnDisk final : public ListCache {
public:
    explicit HistoryOnDisk(FileListCache& disk) : m_disk(disk) {}
    QByteArray history;
    std::optional<QByteArray> loadData(const QString&) override { return history; }
    void saveData(const QByteArray& bytes, const QString& key) override { m_disk.saveData(bytes, key); }
    void remove(const QString& key) override { m_disk.remove(key); }
    void storeLater(std::function<QByteArray()> encode, const QString& key) override
    {
        m_disk.storeLater(std::move(encode), key);
    }

private:
    FileListCache& m_disk;
};


constexpr int persistShown = 10000;

void BM_ChatPersist_RefreshOf10000(benchmark::State& state)
{
    QTemporaryDir folder;
    FileListCache disk(folder.path());
    HistoryOnDisk cache(disk);
    QList<Message> history;
    for (int i = 1; i <= persistShown; ++i)
        history.append(chatBenchMessage(i));
    cache.history = json::encode(history, json::Keys::CacheFile);

    auto service = std::make_shared<FixedChatService>();
    QList<Message> page;
    for (int i = persistShown - 29; i <= persistShown + 10; ++i)
        page.prepend(chatBenchMessage(i)); // newest first
    service->page = Paged<Message>{page, persistShown + 10, 1, 40};

    for (auto _ : state) {
        state.PauseTiming();
        Conversation conversation;
        conversation.id = QStringLiteral("c-1");
        auto model = std::make_unique<ChatViewModel>(conversation, service, &cache);
        state.ResumeTiming();

        model->refresh(); // the service answers at once, so the refresh is done when this returns

        state.PauseTiming();
        disk.waitForWrites();
        const auto stored = disk.load<QList<Message>>(ChatViewModel::cacheKey(conversation.id));
        if (!stored || stored->size() != ChatViewModel::pageSize || stored->last().id != page.first().id)
            state.SkipWithError("the cache does not hold the newest page");
        model.reset();
        state.ResumeTiming();
    }
}

void BM_ChatPersist_WriteKept40(benchmark::State& state)
{
    QTemporaryDir folder;
    FileListCache disk(folder.path());
    QList<Message> kept;
    for (int i = persistShown - ChatViewModel::pageSize + 1; i <= persistShown; ++i)
        kept.append(chatBenchMessage(i));
    const QString key = ChatViewModel::cacheKey(QStringLiteral("c-1"));
    for (auto _ : state) {
        disk.saveLater(kept, key);
        disk.waitForWrites();
    }
    state.counters["file_bytes"] = double(QFileInfo(folder.filePath(FileListCache::fileNameFor(key))).size());
}

} // namespace

BENCHMARK(BM_ChatPersist_RefreshOf10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatPersist_WriteKept40)->Unit(benchmark::kMillisecond);
