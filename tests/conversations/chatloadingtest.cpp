#include "chattestsupport.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

class ChatLoading : public ChatModelTest {};

TEST_F(ChatLoading, LoadKeepsTheFortyNewestConfirmedMessagesInTheCache)
{
    Message pending = message(u"m-pending"_s, 100);
    pending.isPending = true;
    Message failed = message(u"m-failed"_s, 101);
    failed.status = MessageStatus::Failed;
    const Message local = message(u"local-1"_s, 102);

    const struct {
        const char* name;
        QList<Message> page;
        QStringList stored;
    } cases[] = {
        {"45 confirmed with a pending, a local and a failed one", run(1, 45) + QList<Message>{pending, failed, local},
         idsOf(run(6, 45))},
        {"an empty page stores an empty list", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerReadMarking();
        make();
        const int writes = cacheWrites();
        auto load = model->load();
        service->answer(service->indexOf(u"messages"_s, 0), pageOf(c.page, int(c.page.size())));
        await(std::move(load));
        EXPECT_EQ(idsOf(cached()), c.stored);
        EXPECT_EQ(cacheWrites(), writes + 1);
        model.reset();
        *service = fakes::MemoryChatService();
    }
}

TEST_F(ChatLoading, FirstLoadPagesAndMarksRead)
{
    const struct {
        const char* name;
        QList<Message> cachedList;
        int total;
        bool loadingShown;
        bool hasOlder;
    } cases[] = {
        {"empty start, 40 of 40", {}, 40, true, false},
        {"empty start, 40 of 41", {}, 41, true, true},
        {"started from the cache, 40 of 41", run(1, 3), 41, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *service = fakes::MemoryChatService();
        cache.remove(ChatViewModel::cacheKey(u"c-1"_s));
        c.cachedList.isEmpty() ? make() : makeFrom(c.cachedList);
        QSignalSpy loading(model.get(), &ChatViewModel::isLoadingChanged);
        auto load = model->load();
        EXPECT_EQ(model->isLoading(), c.loadingShown);
        service->answer(0, pageOf(run(1, 40), c.total));
        await(std::move(load));
        EXPECT_FALSE(model->isLoading());
        EXPECT_EQ(loading.count(), c.loadingShown ? 2 : 0);
        EXPECT_EQ(model->hasOlder(), c.hasOlder);
        EXPECT_EQ(idsOf(model->messages()), idsOf(run(1, 40)));
        EXPECT_EQ(service->calls()[0].page, 1);
        EXPECT_EQ(service->calls()[0].limit, 40);
        // The forced read marking runs on its own once the list is in place.
        ASSERT_TRUE(spinUntil([&] { return service->count(u"markRead"_s) == 1; }));
        service->answer(service->indexOf(u"markRead"_s));
        EXPECT_EQ(model->conversation().unreadCount, 0);
        model.reset();
    }
}

TEST_F(ChatLoading, AFailedLocalMessageSurvivesTheFirstLoad)
{
    make();
    auto send = model->send(u"Chị ơi bánh xong rồi"_s);
    service->fail(0, APIError(0, u"Không kết nối được máy chủ"_s));
    await(std::move(send));
    ASSERT_EQ(model->messages().size(), 1);

    answerReadMarking();
    auto load = model->load();
    service->answer(service->indexOf(u"messages"_s), pageOf(run(1, 3), 3));
    await(std::move(load));
    ASSERT_EQ(model->messages().size(), 4);
    const Message& failed = model->messages().last();
    EXPECT_TRUE(failed.id.startsWith(u"local-"_s));
    EXPECT_EQ(failed.content, u"Chị ơi bánh xong rồi"_s);
    EXPECT_EQ(failed.status, MessageStatus::Failed);
    EXPECT_EQ(idsOf(cached()), idsOf(run(1, 3))) << "never cached";
}

TEST_F(ChatLoading, RefreshMergesTheNewestPage)
{
    const Message local = message(u"local-a"_s, 0, SenderType::Agent); // earlier than everything, still last
    const struct {
        const char* name;
        QList<Message> shown;
        Paged<Message> page;
        QStringList expected;
    } cases[] = {
        {"a full page keeps older absent messages and drops newer ones",
         QList<Message>{message(u"old"_s, 5), message(u"gone"_s, 70)} + run(61, 62) + QList<Message>{local},
         pageOf(run(61, 100), 100), QStringList{u"old"_s} + idsOf(run(61, 100)) + QStringList{u"local-a"_s}},
        {"a short page drops every absent confirmed message",
         QList<Message>{message(u"old"_s, 5)} + run(1, 3) + QList<Message>{local}, pageOf(run(1, 12), 12),
         idsOf(run(1, 12)) + QStringList{u"local-a"_s}},
        {"an empty page leaves only local messages", run(1, 3) + QList<Message>{local}, pageOf({}, 0),
         QStringList{u"local-a"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *service = fakes::MemoryChatService();
        answerReadMarking();
        make();
        // The shown list arrives through a first load of exactly those messages.
        auto load = model->load();
        service->answer(service->indexOf(u"messages"_s), pageOf(c.shown, int(c.shown.size())));
        await(std::move(load));
        const int writes = cacheWrites();

        auto refresh = model->refresh();
        service->answer(service->indexOf(u"messages"_s, 1), c.page);
        await(std::move(refresh));
        EXPECT_EQ(idsOf(model->messages()), c.expected);
        EXPECT_EQ(cacheWrites(), writes + 1);
        model.reset();
    }
}

TEST_F(ChatLoading, AnUnchangedRefreshEmitsNothingAndWritesNothing)
{
    makeFrom(run(1, 3));
    model->setErrorMessage(u"lỗi cũ"_s);
    answerReadMarking();
    QSignalSpy rows(model->messageModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(model->messageModel(), &QAbstractItemModel::rowsInserted);
    const int writes = cacheWrites();
    auto refresh = model->refresh();
    service->answer(0, pageOf(run(1, 3), 3));
    await(std::move(refresh));
    EXPECT_EQ(rows.count() + inserted.count(), 0);
    EXPECT_EQ(cacheWrites(), writes);
    EXPECT_FALSE(model->hasError()) << "a refresh clears the error all the same";
    EXPECT_EQ(service->count(u"markRead"_s), 1) << "the first refresh marks the newest customer message";
}

// A chat opened from the cache (an earlier visit, or the inbox's prefetch) is refreshed, never loaded: the
// refresh is where it learns whether older pages exist, else "Tải tin cũ hơn" would never show.
TEST_F(ChatLoading, ARefreshTellsWhetherOlderPagesExist)
{
    const struct {
        const char* name;
        QList<Message> cachedList;
        QList<Message> page;
        int total;
        bool hasOlder;
    } cases[] = {
        {"started from the cache, 40 of 1,000", run(961, 1000), run(961, 1000), 1000, true},
        {"started from the cache, the whole chat", run(1, 3), run(1, 3), 3, false},
        {"a newer page over the cache, 40 of 45", run(1, 3), run(6, 45), 45, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *service = fakes::MemoryChatService();
        answerReadMarking();
        makeFrom(c.cachedList);
        EXPECT_FALSE(model->hasOlder()) << "unknown until the service answers";
        QSignalSpy older(model.get(), &ChatViewModel::hasOlderChanged);
        auto refresh = model->refresh();
        service->answer(service->indexOf(u"messages"_s), pageOf(c.page, c.total));
        await(std::move(refresh));
        EXPECT_EQ(model->hasOlder(), c.hasOlder);
        EXPECT_EQ(older.count(), c.hasOlder ? 1 : 0);
        model.reset();
    }

    // Paging on from a chat that started from the cache asks for the second page.
    *service = fakes::MemoryChatService();
    answerReadMarking();
    makeFrom(run(61, 100));
    auto refresh = model->refresh();
    service->answer(service->indexOf(u"messages"_s), pageOf(run(61, 100), 100));
    await(std::move(refresh));
    auto older = model->loadOlder();
    const int next = service->indexOf(u"messages"_s, 1);
    ASSERT_GE(next, 0);
    EXPECT_EQ(service->calls()[next].page, 2);
    service->answer(next, pageOf(run(21, 60), 100));
    await(std::move(older));
    EXPECT_EQ(idsOf(model->messages()), idsOf(run(21, 100)));
    EXPECT_TRUE(model->hasOlder()) << "80 of 100";
}

TEST_F(ChatLoading, ReadMarkingOnlyForNewerCustomerMessagesUnlessForced)
{
    makeFrom(run(1, 2, SenderType::Agent));
    answerReadMarking();
    const struct {
        const char* name;
        QList<Message> page;
        int markings; // in total after this refresh
    } steps[] = {
        {"no customer message", run(1, 2, SenderType::Agent), 0},
        {"a customer message", run(1, 2, SenderType::Agent) + QList<Message>{message(u"c1"_s, 3)}, 1},
        {"the same newest customer message", run(1, 2, SenderType::Agent) + QList<Message>{message(u"c1"_s, 3)}, 1},
        {"a newer one", QList<Message>{message(u"c1"_s, 3), message(u"c2"_s, 4)}, 2},
    };
    int answered = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        auto refresh = model->refresh();
        service->answer(service->indexOf(u"messages"_s, answered++), pageOf(s.page, int(s.page.size())));
        await(std::move(refresh));
        EXPECT_EQ(service->count(u"markRead"_s), s.markings);
    }

    // Forced with no customer message: sent all the same; a failure still clears the count.
    service->responder = {};
    makeFrom(run(1, 2, SenderType::Agent));
    auto load = model->load();
    service->answer(service->indexOf(u"messages"_s, answered), pageOf(run(1, 2, SenderType::Agent), 2));
    await(std::move(load));
    ASSERT_TRUE(spinUntil([&] { return service->count(u"markRead"_s) == 3; }));
    service->fail(service->indexOf(u"markRead"_s, 2), APIError(500, u"Hỏng"_s));
    EXPECT_EQ(model->conversation().unreadCount, 0);
    EXPECT_FALSE(model->hasError());
}

TEST_F(ChatLoading, LoadOlderPutsUnseenMessagesInFrontAndRetriesTheSamePage)
{
    answerReadMarking();
    make();
    auto load = model->load();
    service->answer(0, pageOf(run(41, 80), 100));
    await(std::move(load));
    ASSERT_TRUE(model->hasOlder());

    // A failure keeps the page number.
    auto failing = model->loadOlder();
    EXPECT_TRUE(model->isLoadingOlder());
    const int first = service->indexOf(u"messages"_s, 1);
    service->fail(first, APIError(500, u"Hỏng"_s));
    await(std::move(failing));
    EXPECT_FALSE(model->isLoadingOlder());
    EXPECT_EQ(model->errorMessage(), u"Hỏng"_s);

    // The same page again; it overlaps two shown messages.
    auto older = model->loadOlder();
    const int second = service->indexOf(u"messages"_s, 2);
    EXPECT_EQ(service->calls()[second].page, 2);
    await(model->loadOlder()); // a second call while one waits returns at once
    EXPECT_EQ(service->count(u"messages"_s), 3);
    Paged<Message> page = pageOf(run(3, 42), 100);
    service->answer(second, page);
    await(std::move(older));
    EXPECT_EQ(idsOf(model->messages()), idsOf(run(3, 80)));
    EXPECT_TRUE(model->hasOlder()) << "78 of 100";
}

TEST_F(ChatLoading, HasOlderCountsOnlyStoredMessages)
{
    answerReadMarking();
    make();
    auto load = model->load();
    service->answer(0, pageOf(run(41, 80), 81));
    await(std::move(load));
    auto send = model->send(u"Dạ"_s);
    service->fail(service->indexOf(u"sendMessage"_s), APIError(0, u"Mất mạng"_s));
    await(std::move(send));

    auto older = model->loadOlder();
    service->answer(service->indexOf(u"messages"_s, 1), pageOf(run(1, 40), 81));
    await(std::move(older));
    EXPECT_EQ(model->messages().size(), 81);
    EXPECT_TRUE(model->hasOlder()) << "80 of 81 stored messages are shown; the failed one is not the service's";
}

// A refresh of a long chat merges the page into the end of the list: the rows above the page are neither
// replaced nor compared, and the merge comes out as a merge of the whole list would (updates in place, the
// new messages after them, local ones last).
TEST_F(ChatLoading, ARefreshOfALongChatTouchesOnlyItsEnd)
{
    answerReadMarking();
    make();
    auto load = model->load();
    service->answer(0, pageOf(run(1, 400), 400));
    await(std::move(load));
    auto send = model->send(u"Dạ"_s);
    service->fail(service->indexOf(u"sendMessage"_s), APIError(0, u"Mất mạng"_s));
    await(std::move(send));

    int lowest = int(model->messages().size());
    const auto note = [&](int row) { lowest = std::min(lowest, row); };
    QObject::connect(model->messageModel(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& top, const QModelIndex&) { note(top.row()); });
    QObject::connect(model->messageModel(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int) { note(first); });
    QObject::connect(model->messageModel(), &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int) { note(first); });
    QList<Message> fresh = run(370, 410);
    fresh[0].status = MessageStatus::Read;
    fresh.removeAt(5); // m375, deleted at the service since
    auto refresh = model->refresh();
    service->answer(service->indexOf(u"messages"_s, 1), pageOf(fresh, 410));
    await(std::move(refresh));

    EXPECT_GE(lowest, 369);
    QStringList expected = idsOf(run(1, 410));
    expected.removeOne(u"m375"_s);
    const QStringList ids = idsOf(model->messages());
    ASSERT_EQ(ids.size(), expected.size() + 1);
    EXPECT_EQ(ids.mid(360, 49), expected.mid(360)) << "the end, where the page went";
    EXPECT_EQ(ids.first(360), expected.first(360));
    EXPECT_TRUE(ids.last().startsWith(u"local-"_s));
    EXPECT_EQ(model->messages()[369].status, MessageStatus::Read);
}

} // namespace

