// An open internal chat of 10,000 loaded messages: the refresh loop merging a fresh newest page of 40 (30 of
// them loaded already, 10 of those with new reactions, and 10 new), and a scroll to the top prepending an
// older page of 40. The counters are the message list's signals per operation: rows inserted and changed in
// place, never a reset.

#include "internalchat/internalchatviewmodel.h"

#include <QAbstractItemModel>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace marovelle;

namespace {

// Answers at once from fixed data.
class FixedInternalChatService final : public InternalChatService {
public:
    // What internalMessages answers with, whatever chat or cursor is asked for. The benchmarks
    // replace it after the initial load, so the same service then plays the refresh or the older
    // page.
    InternalMessagesPage page;
    QCoro::Task<QList<InternalChatSummary>> internalChats() override { co_return QList<InternalChatSummary>{}; }
    QCoro::Task<InternalUnreadSummary> internalUnreadSummary() override { co_return InternalUnreadSummary{}; }
    QCoro::Task<QList<DirectoryUser>> internalDirectory() override { co_return QList<DirectoryUser>{}; }
    QCoro::Task<InternalChatDetail> createGroup(QString, QList<QString>) override { co_return InternalChatDetail{}; }
    QCoro::Task<InternalChatDetail> openDirectChat(QString) override { co_return InternalChatDetail{}; }
    QCoro::Task<InternalChatDetail> internalChatDetail(QString) override { co_return InternalChatDetail{}; }
    QCoro::Task<InternalChatDetail> renameChat(QString, QString) override { co_return InternalChatDetail{}; }
    QCoro::Task<> setChatMuted(QString, bool) override { co_return; }
    QCoro::Task<> addMembers(QString, QList<QString>) override { co_return; }
    QCoro::Task<> removeMember(QString, QString) override { co_return; }
    QCoro::Task<> setMemberRole(QString, QString, QString) override { co_return; }
    QCoro::Task<InternalMessagesPage> internalMessages(QString, std::optional<QString>) override
    {
        // Hands out a copy, so the stored page stays whole for the next call.
        co_return InternalMessagesPage(page);
    }
    using InternalChatService::sendInternalMessage;
    QCoro::Task<InternalMessage> sendInternalMessage(QString, QString, QString, std::optional<QString>,
                                                     std::optional<QString>, std::optional<QString>) override
    {
        co_return InternalMessage{};
    }
    QCoro::Task<> deleteInternalMessage(QString, QString) override { co_return; }
    QCoro::Task<> markInternalChatRead(QString) override { co_return; }
    QCoro::Task<UploadResult> uploadImage(QByteArray, QString, QString, ProgressHandler) override { co_return UploadResult{}; }
};

// The index fixes everything, so two calls with the same i give equal messages, which is what lets
// a fresh page overlap the loaded one. Ids and times both rise with i, 30 seconds apart. Multiples
// of 3 come from u-me, the user the model is opened as: 40002 is their own message, 40001 is from
// u-an.
InternalMessage message(int i)
{
    InternalMessage m;
    m.id = QStringLiteral("m%1").arg(i);
    m.chatId = QStringLiteral("c-1");
    m.senderId = i % 3 == 0 ? QStringLiteral("u-me") : QStringLiteral("u-an");
    m.type = QStringLiteral("text");
    m.content = QStringLiteral("Tin nhắn số %1 về ca làm chiều nay").arg(i);
    m.createdAt = QDateTime::fromSecsSinceEpoch(1714550400 + qint64(i) * 30, Qt::UTC);
    return m;
}

// Both ends are included, so messages(40001, 40040) gives 40, oldest first. A first above last
// gives an empty list.
QList<InternalMessage> messages(int first, int last)
{
    QList<InternalMessage> out;
    for (int i = first; i <= last; ++i)
        out.append(message(i));
    return out;
}

// Adds up a row model's signals over all iterations; report divides by runs, which the benchmark
// loop must raise once per measured operation.
struct Counts {
    int inserted = 0, removed = 0, changed = 0, moved = 0, resets = 0, runs = 0;

    // The handlers hold a pointer to this object, so it must outlive the model it watches. Each
    // connection ends with its model, which is why one Counts can watch a new model per iteration
    // without counting twice. Call it after the initial load, or those 10,000 rows would be
    // counted too.
    void watch(QAbstractItemModel* rows)
    {
        QObject::connect(rows, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            // The signal's range includes both ends: rows 0 to 39 add 40.
            inserted += last - first + 1;
        });
        QObject::connect(rows, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            removed += last - first + 1;
        });
        QObject::connect(rows, &QAbstractItemModel::rowsMoved, [this] { ++moved; });
        // Adds one per signal however many rows it spans, unlike the inserted and removed totals,
        // which add rows.
        QObject::connect(rows, &QAbstractItemModel::dataChanged, [this] { ++changed; });
        QObject::connect(rows, &QAbstractItemModel::modelReset, [this] { ++resets; });
    }
    void report(benchmark::State& state) const
    {
        // A double, so the averages keep their fractions; at least 1, so a run that ended before
        // any operation does not divide by zero.
        const double n = std::max(runs, 1);
        state.counters["rows_inserted"] = inserted / n;
        state.counters["rows_changed"] = changed / n;
        state.counters["rows_removed"] = removed / n;
        state.counters["rows_moved"] = moved / n;
        state.counters["resets"] = resets / n;
    }
};

constexpr int loaded = 10000;

// A model holding messages 40001 … 50000 (the ids leave room for older pages), more to page back to.
std::unique_ptr<InternalChatViewModel> loadedModel(const std::shared_ptr<FixedInternalChatService>& service)
{
    InternalChatSummary row;
    row.id = QStringLiteral("c-1");
    row.type = QStringLiteral("group");
    auto model = std::make_unique<InternalChatViewModel>(row, service, QStringLiteral("u-me"));
    // Set before load, since the service answers with whatever the page holds at the time of the
    // call.
    service->page = InternalMessagesPage{messages(40001, 40000 + loaded), true, {}};
    model->load(); // the service answers at once, so the load is done when this returns
    return model;
}

void BM_InternalChat_Merge40Into10000(benchmark::State& state)
{
    auto service = std::make_shared<FixedInternalChatService>();
    // Messages 49971 to 50010: the first 30 are the newest ones loaded, the last 10 are new.
    QList<InternalMessage> fresh = messages(40000 + loaded - 29, 40000 + loaded + 10);
    // Indexes 20 to 29 are messages 49991 to 50000, the newest ten already in the model, so the
    // merge has to change existing rows as well as append.
    for (int i = 20; i < 30; ++i)
        fresh[i].reactions = QList<InternalMessage::Reaction>{{QStringLiteral("👍"), {QStringLiteral("u-an")}}};
    Counts counts;
    for (auto _ : state) {
        state.PauseTiming();
        // A new model each time, because one that had been refreshed would already hold the new
        // messages and reactions, and the next merge would find nothing to do.
        auto model = loadedModel(service);
        // Swapped only after the load, so that refresh is the first call to see this page.
        service->page = InternalMessagesPage{fresh, true, {}};
        counts.watch(model->messageModel());
        state.ResumeTiming();

        model->refresh();
        ++counts.runs;

        state.PauseTiming();
        // Reading the result straight after refresh relies on the service answering at once. The
        // 30 known messages must not be added again, so 10,000 + 10 is the one right size.
        if (model->messages().size() != loaded + 10)
            state.SkipWithError("the merge lost or duplicated messages");
        // Destroyed while the clock is stopped; left to the end of the loop body, freeing 10,000
        // messages would be timed as part of the merge.
        model.reset();
        state.ResumeTiming();
    }
    counts.report(state);
}

void BM_InternalChat_PrependOlder40(benchmark::State& state)
{
    auto service = std::make_shared<FixedInternalChatService>();
    // Messages 39961 to 40000, which end just before the first loaded one, so nothing overlaps and
    // all 40 are inserted.
    const QList<InternalMessage> older = messages(40001 - 40, 40000);
    Counts counts;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = loadedModel(service);
        service->page = InternalMessagesPage{older, true, {}};
        counts.watch(model->messageModel());
        state.ResumeTiming();

        model->loadOlder();
        ++counts.runs;

        state.PauseTiming();
        // The size alone would also hold if the page were appended, so the first id is compared
        // too: it must be m39961.
        if (model->messages().size() != loaded + 40 || model->messages().first().id != older.first().id)
            state.SkipWithError("the older page did not land in front");
        model.reset();
        state.ResumeTiming();
    }
    counts.report(state);
}

} // namespace

BENCHMARK(BM_InternalChat_Merge40Into10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InternalChat_PrependOlder40)->Unit(benchmark::kMillisecond);
