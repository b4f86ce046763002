/*
 * Checks the inbox list model against a memory service whose calls stay open until the test
 * answers or fails them by index, which lets answers arrive late or out of order. Indices follow
 * the order of the calls and go on counting when make() builds a second model, since the service
 * outlives it. Results are read from the listed ids, the loading flags and the cache. Alongside, a
 * Qt model tester watches the row signals, and the teardown demands that the list never reset.
 */
#include "chattestsupport.h"
#include "conversations/inboxviewmodel.h"
#include "fakes/reportcapture.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

// Without a minute the row has no last message time, which the merge treats as a case of its own.
// A higher minute means a newer row.
Conversation row(const QString& id, std::optional<int> atMinute, std::optional<qint64> unread = std::nullopt)
{
    Conversation c = conversationRecord(id);
    c.lastMessageAt = atMinute ? std::optional(minute(*atMinute)) : std::nullopt;
    c.unreadCount = unread;
    return c;
}

// Both ends are included: rows(1, 3) gives c3, c2, c1. The id carries the same number as the
// minute, so a list of ids also shows the time order.
QList<Conversation> rows(int first, int last)
{
    QList<Conversation> out;
    for (int i = last; i >= first; --i) // newest first, as the inbox lists them
        out.append(row(u"c%1"_s.arg(i), i));
    return out;
}

QStringList idsOf(const QList<Conversation>& list)
{
    QStringList ids;
    for (const Conversation& c : list)
        ids.append(c.id);
    return ids;
}

Paged<Conversation> page(QList<Conversation> data, int total)
{
    // Read before the move below empties the list. The page number in the reply is fixed at 1, so
    // tests of paging look at the page the model asked for in service->calls().
    const int count = int(data.size());
    return Paged<Conversation>{std::move(data), total, 1, count};
}

class Inbox : public ::testing::Test {
public:
    // Seeds the cache before the model is built, so the model can start from those rows. The
    // seeding itself counts as one save, which later save counts include. A second call replaces
    // model, tester and spy but keeps service and cache.
    void make(std::optional<QList<Conversation>> cached = std::nullopt)
    {
        if (cached)
            cache.save(*cached, key);
        model = std::make_unique<InboxViewModel>(service, &cache, key);
        tester = std::make_unique<QAbstractItemModelTester>(model->conversationModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        // A reset would make attached views drop selection and scroll position, so the model must
        // report inserts, removals, moves or data changes instead. Resets are counted from here
        // on, after construction.
        resets = std::make_unique<QSignalSpy>(model->conversationModel(), &QAbstractItemModel::modelReset);
    }
    void TearDown() override
    {
        if (resets) {
            EXPECT_EQ(resets->count(), 0);
        }
    }
    // A missing entry and a stored empty list look the same here: both give no ids.
    QStringList cachedIds() const { return idsOf(cache.load<QList<Conversation>>(key).value_or(QList<Conversation>{})); }

    const QString key = u"inbox-ws-own"_s;
    std::shared_ptr<fakes::MemoryChatService> service = std::make_shared<fakes::MemoryChatService>();
    mutable fakes::MemoryListCache cache;
    std::unique_ptr<InboxViewModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<QSignalSpy> resets;
};

TEST_F(Inbox, TheLaterOfTwoQuickReloadsWins)
{
    make();
    auto first = model->reload();
    auto second = model->reload();
    EXPECT_TRUE(model->isLoading());
    // Call 1 is the second reload. It is answered first, so the failure of call 0 arrives when a
    // newer result is already listed.
    service->answer(1, page(rows(1, 3), 3));
    service->fail(0, APIError(500, u"Hỏng"_s)); // late and stale: dropped unreported
    await(std::move(second));
    await(std::move(first));
    EXPECT_EQ(idsOf(model->conversations()), idsOf(rows(1, 3)));
    EXPECT_FALSE(model->isLoading());
    EXPECT_FALSE(model->hasError());

    // The other order: the first answer arrives while the second is still out.
    cache.remove(key);
    // The first half left its rows in the cache. With the entry removed this model starts empty,
    // which the check for an empty list needs. The calls of this half have the indices 2 and 3.
    make();
    auto a = model->reload();
    auto b = model->reload();
    service->answer(2, page(rows(7, 9), 3));
    EXPECT_TRUE(model->isLoading()) << "only the latest reload clears its flag";
    EXPECT_TRUE(model->conversations().isEmpty());
    service->answer(3, page(rows(4, 5), 2));
    await(std::move(a));
    await(std::move(b));
    EXPECT_EQ(idsOf(model->conversations()), idsOf(rows(4, 5)));
    EXPECT_FALSE(model->isLoading());
}

TEST_F(Inbox, AReloadDropsTheLoadMoreItOvertook)
{
    make();
    auto reload = model->reload();
    service->answer(0, page(rows(21, 40), 50));
    await(std::move(reload));
    ASSERT_TRUE(model->hasMore());

    auto more = model->loadMore();
    EXPECT_TRUE(model->isLoadingMore());
    EXPECT_EQ(service->calls()[1].page, 2);
    auto again = model->reload();
    // Call 2 is open at this point, yet the flag stays down because twenty rows are already
    // listed.
    EXPECT_FALSE(model->isLoading()) << "a reload over a listed inbox shows no loading state";
    service->answer(1, page(rows(1, 20), 50));
    await(std::move(more));
    EXPECT_FALSE(model->isLoadingMore());
    // Page 2 was answered after the reload had begun, so its rows c1 to c20 are dropped. Accepting
    // them would give 40 rows here.
    EXPECT_EQ(model->conversations().size(), 20);
    service->answer(2, page(rows(21, 40), 50));
    await(std::move(again));

    // Repeated rows are appended once, and the page still advances.
    auto overlap = model->loadMore();
    service->answer(3, page(rows(15, 25), 50));
    await(std::move(overlap));
    // Rows 21 to 40 were listed and the page brought 15 to 25. The five from 21 to 25 are skipped
    // and the six from 15 to 20 appended, which makes 26.
    EXPECT_EQ(idsOf(model->conversations()), idsOf(rows(15, 40)));
    auto next = model->loadMore();
    EXPECT_EQ(service->calls()[4].page, 3);
    // Has to exist before the failure is delivered, or the report would not be captured.
    fakes::ReportCapture reports;
    service->fail(4, APIError(500, u"Hỏng"_s));
    await(std::move(next));
    ASSERT_EQ(reports.entries().size(), 1) << "a failed page is reported once";
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"InboxViewModel.loadMore"_s);
    EXPECT_FALSE(model->hasError()) << "and not shown: the listed rows stay";
    auto retry = model->loadMore();
    EXPECT_EQ(service->calls()[5].page, 3) << "a failed page is asked for again";
    service->answer(5, page({}, 26));
    await(std::move(retry));
    // The total fell to 26, the number of rows already listed, and the page was empty, so nothing
    // is left to ask for.
    EXPECT_FALSE(model->hasMore());
}

TEST_F(Inbox, TheFirstPageMergesIntoTheList)
{
    const Conversation A = row(u"A"_s, 605), B = row(u"B"_s, 600), C = row(u"C"_s, 540), D = row(u"D"_s, std::nullopt);
    const Conversation freshB = row(u"B"_s, 606, 1), E = row(u"E"_s, 604), atCutOff = row(u"F"_s, 604);
    const struct {
        const char* name;
        QList<Conversation> existing;
        QList<Conversation> fresh;
        int total;
        QStringList expected;
    } cases[] = {
        {"the example", {A, B, C, D}, {freshB, E}, 50, {u"B"_s, u"E"_s, u"C"_s, u"D"_s}},
        {"a row at the cut-off goes", {atCutOff, C}, {freshB, E}, 50, {u"B"_s, u"E"_s, u"C"_s}},
        {"a page that covers the total replaces", {A, C}, {freshB, E}, 2, {u"B"_s, u"E"_s}},
        {"an empty page replaces", {A, C}, {}, 50, {}},
        {"a last row without time replaces", {A, C}, {freshB, D}, 50, {u"B"_s, u"D"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The time of the last fresh row is the cut-off, 604 in the first case. A at 605 is
        // missing from the fresh page although it is newer than that, so it goes, as does a row at
        // exactly 604. C at 540 lies below the page and stays, and so does D, which has no time. B
        // appears once, in its fresh form.
        EXPECT_EQ(idsOf(InboxViewModel::mergeFirstPage(c.existing, c.fresh, c.total)), c.expected);
    }

    // Through the model: merged in place, cached, and an unchanged refresh writes nothing.
    make(QList<Conversation>{A, B, C, D});
    auto refresh = model->refreshInBackground();
    service->answer(0, page({freshB, E}, 50));
    await(std::move(refresh));
    EXPECT_EQ(idsOf(model->conversations()), (QStringList{u"B"_s, u"E"_s, u"C"_s, u"D"_s}));
    EXPECT_EQ(model->conversations().first(), freshB);
    EXPECT_TRUE(model->hasMore());
    // One save from the seeding in make() and one from the merge. The identical page that follows
    // must not add a third.
    EXPECT_EQ(cache.saves(key), 2);
    auto unchanged = model->refreshInBackground();
    service->answer(1, page({freshB, E}, 50));
    await(std::move(unchanged));
    EXPECT_EQ(cache.saves(key), 2);
}

TEST_F(Inbox, OnlyTheUnfilteredFirstTwentyAreCached)
{
    const struct {
        const char* name;
        std::optional<ConversationStatus> status;
        QString search;
        QList<Conversation> page;
        QStringList cached;
    } cases[] = {
        {"unfiltered, 35 rows", std::nullopt, {}, rows(1, 35), idsOf(rows(16, 35))},
        {"a blank search counts as none", std::nullopt, u" \t "_s, rows(1, 2), idsOf(rows(1, 2))},
        {"an empty page replaces the entry", std::nullopt, {}, {}, {}},
        {"a status filter", ConversationStatus::Pending, {}, rows(1, 2), idsOf(rows(50, 50))},
        {"a search", std::nullopt, u"hoa"_s, rows(1, 2), idsOf(rows(50, 50))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *service = fakes::MemoryChatService();
        // The single row c50 is a marker: a filtered load must leave it in the cache, an
        // unfiltered one must replace it. The service object was reset in place, so call indices
        // start at 0 again for each case.
        cache.save(rows(50, 50), key);
        make();
        model->setSearch(c.search);
        EXPECT_TRUE(service->calls().isEmpty()) << "a search alone starts nothing";
        model->setStatus(c.status);
        if (c.status) {
            // Setting a status starts a load by itself, so this branch waits for that call, while
            // the other one has to reload by hand.
            ASSERT_TRUE(spinUntil([&] { return service->calls().size() == 1; }));
            service->answer(0, page(c.page, 40));
        } else {
            auto reload = model->reload();
            service->answer(0, page(c.page, 40));
            await(std::move(reload));
        }
        // The text is sent as typed: the blank search still reaches the service with its spaces
        // and tab, although the cache treats it as no search.
        EXPECT_EQ(service->calls()[0].search, c.search);
        EXPECT_EQ(cachedIds(), c.cached);
        model.reset();
    }
}

TEST_F(Inbox, ApplyChangesOneRowAndTotalUnreadFollows)
{
    make(QList<Conversation>{row(u"a"_s, 3, 3), row(u"b"_s, 2), row(u"c"_s, 1, 2)});
    // Row b has no unread count and adds nothing: 3 + 2 = 5. After a is set to 0 below, 2 remain.
    EXPECT_EQ(model->totalUnread(), 5);
    QSignalSpy changed(model->conversationModel(), &QAbstractItemModel::dataChanged);
    bool ran = false;
    model->apply([&](Conversation&) { ran = true; }, u"missing"_s);
    EXPECT_FALSE(ran);
    model->apply([](Conversation&) {}, u"a"_s);
    // The callback ran but left the row equal to what it was, so no view is told to repaint.
    EXPECT_EQ(changed.count(), 0);
    model->apply([](Conversation& c) { c.unreadCount = 0; }, u"a"_s);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model->totalUnread(), 2);
    EXPECT_EQ(cache.saves(key), 1) << "apply writes no cache";
}

} // namespace
