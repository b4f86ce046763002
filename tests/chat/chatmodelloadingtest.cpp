// The kit's paged list under both chats' policies: the first load, the refresh and what it says of older pages, older
// pages put in front, and finding a message across pages.

#include "testchat.h"

#include "fakes/reportcapture.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

template <class Chat> class ChatModelLoading : public ChatModelTest<Chat> {};
TYPED_TEST_SUITE(ChatModelLoading, BothChats, ChatNames);

TYPED_TEST(ChatModelLoading, LoadingShowsOnlyOverAnEmptyListAndThePageReplacesIt)
{
    QSignalSpy loading(this->model.get(), &ChatModelBase::isLoadingChanged);
    auto load = this->model->load();
    EXPECT_TRUE(this->model->isLoading());
    EXPECT_EQ(this->service->calls()[0].page, 1);
    EXPECT_EQ(this->service->calls()[0].cursor, QString()) << "the newest page";
    this->service->answer(0, testPage(testRun(1, 3), 4));
    await(std::move(load));
    EXPECT_FALSE(this->model->isLoading());
    EXPECT_EQ(loading.count(), 2);
    EXPECT_TRUE(this->model->hasOlder()) << "3 of 4";

    this->loadWith(testRun(2, 4), 3);
    EXPECT_EQ(loading.count(), 2) << "over shown messages a load is quiet";
    EXPECT_EQ(testIds(this->shown()), testIds(testRun(2, 4)));
    EXPECT_FALSE(this->model->hasOlder());
}

// A chat that starts from what it showed last is refreshed, never loaded: the refresh is where it learns of
// older pages.
TYPED_TEST(ChatModelLoading, ARefreshTellsWhetherOlderPagesExist)
{
    const struct {
        const char* name;
        QList<TestMessage> shown;
        QList<TestMessage> page;
        int total;
        bool hasOlder; // after the refresh
    } cases[] = {
        {"the newest 40 of 1,000 over the same", testRun(961, 1000), testRun(961, 1000), 1000, true},
        {"the whole chat over the same", testRun(1, 3), testRun(1, 3), 3, false},
        {"a newer page over fewer shown, 40 of 45", testRun(1, 3), testRun(6, 45), 45, true},
        // Counted, the shown list decides; by cursor, a newest page shorter than the list says nothing.
        {"three pages shown, the newest says no more", testRun(1, 60), testRun(41, 60), 20, !this->optimistic},
        // Reaching back past everything shown, the page leaves only itself, and then it decides.
        {"a newest page reaching back past the shown list", testRun(41, 60), testRun(0, 19), 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        this->make();
        this->loadWith(c.shown, 1000);
        ASSERT_TRUE(this->model->hasOlder());
        QSignalSpy older(this->model.get(), &ChatModelBase::hasOlderChanged);
        auto refresh = this->model->refresh();
        this->service->answer(this->next() - 1, testPage(c.page, c.total));
        await(std::move(refresh));
        EXPECT_EQ(this->model->hasOlder(), c.hasOlder);
        EXPECT_EQ(older.count(), c.hasOlder ? 0 : 1) << "told only of a change";
    }
}

// An optimistic chat shows an older page's failure, a confirmed one only reports it: the next scroll to the
// top asks again.
TYPED_TEST(ChatModelLoading, OlderPagesGoInFrontOnceAndAFailureKeepsThePlace)
{
    this->loadWith(testRun(41, 80), 100);
    QSignalSpy inserted(&this->model->list(), &QAbstractItemModel::rowsInserted);

    auto failing = this->model->loadOlder();
    EXPECT_TRUE(this->model->isLoadingOlder());
    this->service->fail(this->next() - 1, std::runtime_error("Hỏng"));
    await(std::move(failing));
    EXPECT_FALSE(this->model->isLoadingOlder());
    EXPECT_EQ(this->model->hasError(), this->optimistic) << "an optimistic chat shows it, a confirmed one reports it";

    auto older = this->model->loadOlder();
    const TestCall call = this->service->calls().last();
    EXPECT_EQ(call.page, 2) << "the same page again";
    EXPECT_EQ(call.cursor, u"m41"_s);
    await(this->model->loadOlder()); // one at a time: a second call returns at once
    EXPECT_EQ(this->service->count(u"messages"_s), 3);
    this->service->answer(this->next() - 1, testPage(testRun(3, 42), 100)); // two shown already
    await(std::move(older));
    EXPECT_EQ(testIds(this->shown()), testIds(testRun(3, 80)));
    EXPECT_EQ(inserted.count(), 1) << "one insertion in front";
    EXPECT_TRUE(this->model->hasOlder()) << "78 of 100";

    auto next = this->model->loadOlder();
    EXPECT_EQ(this->service->calls().last().page, 3);
    this->service->answer(this->next() - 1, testPage(testRun(1, 2), 2));
    await(std::move(next));
    EXPECT_FALSE(this->model->hasOlder()) << "all 80 shown";
    await(this->model->loadOlder());
    EXPECT_EQ(this->service->count(u"messages"_s), 4) << "nothing older to ask for";
}

// A refresh of a long chat merges the page into the end of the list: the rows above the page are neither
// replaced nor compared, and an optimistic chat's failed local message stays last.
TYPED_TEST(ChatModelLoading, ARefreshOfALongChatTouchesOnlyItsEnd)
{
    this->loadWith(testRun(1, 400), 410);
    if (this->optimistic) {
        auto send = this->model->sendText(u"Dạ"_s);
        this->service->fail(this->next() - 1, std::runtime_error("Mất mạng"));
        await(std::move(send));
    }
    int lowest = int(this->shown().size());
    const auto note = [&](int row) { lowest = std::min(lowest, row); };
    TestMessages* list = &this->model->list();
    QObject::connect(list, &QAbstractItemModel::dataChanged, [&](const QModelIndex& top, const QModelIndex&) { note(top.row()); });
    QObject::connect(list, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int) { note(first); });
    QObject::connect(list, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int) { note(first); });
    QList<TestMessage> fresh = testRun(370, 410);
    fresh[0].content = u"đã sửa"_s;
    fresh.removeAt(5); // m375, deleted at the service since
    auto refresh = this->model->refresh();
    this->service->answer(this->next() - 1, testPage(fresh, 410));
    await(std::move(refresh));

    EXPECT_GE(lowest, 369);
    QStringList expected = testIds(testRun(1, 410));
    expected.removeOne(u"m375"_s);
    if (this->optimistic)
        expected.append(u"local-1"_s);
    EXPECT_EQ(testIds(this->shown()), expected);
    EXPECT_EQ(this->shown()[369].content, u"đã sửa"_s);
}

// A refresh is a background read: its failure is reported under the chat's refresh, never shown, and
// changes nothing.
TYPED_TEST(ChatModelLoading, AFailedRefreshIsReportedAndChangesNothing)
{
    this->loadWith(testRun(1, 2), 3);
    fakes::ReportCapture reports;
    auto refresh = this->model->refresh();
    this->service->fail(this->next() - 1, std::runtime_error("Hỏng"));
    await(std::move(refresh));
    EXPECT_FALSE(this->model->hasError());
    EXPECT_TRUE(this->model->hasOlder());
    EXPECT_EQ(testIds(this->shown()), testIds(testRun(1, 2)));
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_TRUE(reports.entries().first().extras.value(u"where"_s).endsWith(u".refresh"_s));
}

TYPED_TEST(ChatModelLoading, FindingAMessageStopsAfterItsPages)
{
    this->loadWith(testRun(1000, 1001), 2000);
    int served = 0;
    this->service->responder = [&served](MemoryTestChat& s, int index) {
        ++served;
        s.answer(index, testPage({testMessage(u"old%1"_s.arg(served), 1000 - served)}, 2000));
    };
    EXPECT_FALSE(await(this->model->ensureLoaded(u"nowhere"_s, 15)));
    EXPECT_EQ(served, 15);
    EXPECT_TRUE(await(this->model->ensureLoaded(u"old3"_s, 15)));
    EXPECT_EQ(served, 15) << "shown already: nothing fetched";
}

// A quote tapped while the list is fetching an older page: the search waits for that page instead of giving up
// at once, and asks for the next one only after it.
TYPED_TEST(ChatModelLoading, FindingAMessageWaitsForTheOlderPageOnItsWay)
{
    this->loadWith(testRun(1000, 1001), 2000);
    auto older = this->model->loadOlder();
    const int olderCall = this->next() - 1;
    auto find = this->model->ensureLoaded(u"old2"_s, 15);
    EXPECT_EQ(this->next(), olderCall + 1) << "the page on its way is not asked for twice";

    this->service->answer(olderCall, testPage({testMessage(u"old1"_s, 999)}, 2000));
    await(std::move(older));
    ASSERT_TRUE(spinUntil([this, olderCall] { return this->next() == olderCall + 2; }));
    this->service->answer(olderCall + 1, testPage({testMessage(u"old2"_s, 998)}, 2000));
    EXPECT_TRUE(await(std::move(find)));
}

// Reads the screen started end with the model, whatever they wait for.
TYPED_TEST(ChatModelLoading, ReadsEndWithTheModel)
{
    this->model->startLoad();
    this->model->startRefresh();
    ASSERT_EQ(this->next(), 2);
    this->tester.reset();
    this->model.reset();
    EXPECT_TRUE(this->service->wasCancelled(0));
    EXPECT_TRUE(this->service->wasCancelled(1));
}

} // namespace
