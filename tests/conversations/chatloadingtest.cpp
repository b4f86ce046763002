/*
 * Checks how a chat model fills its list from the cache and the service, what it writes back, and
 * when it marks the chat read. A test starts a load, a refresh or an older page, answers the held
 * request with a page and a total count, then awaits the task. The total decides whether older
 * messages remain. Where a table runs a new chat for each case, the service is replaced as well,
 * so call indexes start from zero again.
 */
#include "chattestsupport.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

class ChatLoading : public ChatModelTest {};

TEST_F(ChatLoading, LoadKeepsTheFortyNewestConfirmedMessagesInTheCache)
{
    // The three unconfirmed messages are also the newest. If the list were cut to forty before
    // they were filtered out, they would take three places and the stored list would be too short.
    Message pending = message(u"m-pending"_s, 100);
    pending.isPending = true;
    Message failed = message(u"m-failed"_s, 101);
    failed.status = MessageStatus::Failed;
    const Message local = message(u"local-1"_s, 102);

    const struct {
        const char* name;
        QList<Message> page;
        // 45 confirmed messages less the oldest five leave 6 to 45, which is forty.
        QStringList stored;
    } cases[] = {
        {"45 confirmed with a pending, a local and a failed one", run(1, 45) + QList<Message>{pending, failed, local},
         idsOf(run(6, 45))},
        {"an empty page stores an empty list", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A load also marks the chat read on its own, so that call gets a ready answer. It is set
        // up in each pass because the service is replaced at the end of it.
        answerReadMarking();
        make();
        const int writes = cacheWrites();
        auto load = model->load();
        service->answer(service->indexOf(u"messages"_s, 0), pageOf(c.page, int(c.page.size())));
        await(std::move(load));
        EXPECT_EQ(idsOf(cached()), c.stored);
        // The empty page counts as a write too: an empty list is stored, not skipped.
        EXPECT_EQ(cacheWrites(), writes + 1);
        // The model goes before the service it uses is replaced.
        model.reset();
        *service = fakes::MemoryChatService();
    }
}

TEST_F(ChatLoading, FirstLoadPagesAndMarksRead)
{
    // Older messages exist when the total is above what is held: 40 of 40 leaves none, 40 of 41
    // leaves one. The spinner depends only on whether the list was empty at the start.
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
        // The load of the previous pass stored its messages, which would turn an empty start into
        // a cached one.
        cache.remove(ChatViewModel::cacheKey(u"c-1"_s));
        c.cachedList.isEmpty() ? make() : makeFrom(c.cachedList);
        QSignalSpy loading(model.get(), &ChatViewModel::isLoadingChanged);
        auto load = model->load();
        EXPECT_EQ(model->isLoading(), c.loadingShown);
        service->answer(0, pageOf(run(1, 40), c.total));
        await(std::move(load));
        EXPECT_FALSE(model->isLoading());
        // Two changes are one switch on and one off; a start from the cache must not flicker at
        // all.
        EXPECT_EQ(loading.count(), c.loadingShown ? 2 : 0);
        EXPECT_EQ(model->hasOlder(), c.hasOlder);
        // The cached messages 1 to 3 are on the page too and must be merged by id, not listed
        // twice.
        EXPECT_EQ(idsOf(model->messages()), idsOf(run(1, 40)));
        EXPECT_EQ(service->calls()[0].page, 1);
        EXPECT_EQ(service->calls()[0].limit, 40);
        // The forced read marking runs on its own once the list is in place.
        ASSERT_TRUE(spinUntil([&] { return service->count(u"markRead"_s) == 1; }));
        service->answer(service->indexOf(u"markRead"_s));
        EXPECT_EQ(state->conversation().unreadCount, 0);
        model.reset();
    }
}

// A refresh writes the cache only when the list changed, and a page short of forty, or holding the whole
// count, is the whole chat: what it does not list goes. Either way an old error is cleared and the newest
// customer message marked read.
TEST_F(ChatLoading, ARefreshWritesTheCacheOnlyWhenTheListChanged)
{
    const QList<Message> m0{message(u"m0"_s, 0)};
    // m0 is in the cache but on none of the pages. A page of 3, or 40 of 40, proves it is gone, so
    // it is removed. With 40 of 1000 it may just be older than the page, so it stays and the list
    // counts as unchanged.
    const struct {
        const char* name;
        QList<Message> cachedList;
        QList<Message> page;
        int total;
        QStringList expected;
    } cases[] = {
        {"unchanged", run(1, 3), run(1, 3), 3, idsOf(run(1, 3))},
        {"a new message", run(1, 3), run(1, 4), 4, idsOf(run(1, 4))},
        {"a short page is the whole chat", m0 + run(1, 3), run(1, 3), 3, idsOf(run(1, 3))},
        {"forty of forty is the whole chat", m0 + run(1, 40), run(1, 40), 40, idsOf(run(1, 40))},
        {"forty of a thousand reaches back to its first only", m0 + run(1, 40), run(1, 40), 1000, idsOf(m0 + run(1, 40))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *service = fakes::MemoryChatService();
        answerReadMarking();
        makeFrom(c.cachedList);
        model->setErrorMessage(u"lỗi cũ"_s);
        // Watching all three signals catches any touch of the rows, so an unchanged refresh must
        // be silent for the views.
        QSignalSpy rows(model->messageModel(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(model->messageModel(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model->messageModel(), &QAbstractItemModel::rowsRemoved);
        // Taken after the chat was set up, so that writes made while filling the cache do not
        // count.
        const int writes = cacheWrites();
        auto refresh = model->refresh();
        service->answer(0, pageOf(c.page, c.total));
        await(std::move(refresh));
        EXPECT_EQ(idsOf(model->messages()), c.expected);
        const bool changed = c.expected != idsOf(c.cachedList);
        EXPECT_EQ(rows.count() + inserted.count() + removed.count() > 0, changed);
        EXPECT_EQ(cacheWrites(), writes + (changed ? 1 : 0));
        EXPECT_EQ(idsOf(cached()), c.expected);
        EXPECT_FALSE(model->hasError()) << "a refresh clears the error all the same";
        EXPECT_EQ(service->count(u"markRead"_s), 1) << "the first refresh marks the newest customer message";
        model.reset();
    }
}

// A chat opened from the cache (an earlier visit, or the inbox's prefetch) is refreshed, never loaded: until
// its refresh answers it offers no older pages, and paging on from there asks for the second page.
TEST_F(ChatLoading, AChatStartedFromTheCachePagesOnAfterItsRefresh)
{
    answerReadMarking();
    // The newest forty of a hundred, which is what the first page will list again.
    makeFrom(run(61, 100));
    EXPECT_FALSE(model->hasOlder()) << "unknown until the service answers";
    auto refresh = model->refresh();
    service->answer(service->indexOf(u"messages"_s), pageOf(run(61, 100), 100));
    await(std::move(refresh));
    EXPECT_TRUE(model->hasOlder());
    auto older = model->loadOlder();
    // The second request for messages, after the refresh's. The check below stops the test if
    // paging asked for nothing, before the index is used.
    const int next = service->indexOf(u"messages"_s, 1);
    ASSERT_GE(next, 0);
    EXPECT_EQ(service->calls()[next].page, 2);
    EXPECT_EQ(service->calls()[next].limit, 40);
    service->answer(next, pageOf(run(21, 60), 100));
    await(std::move(older));
    // The older page 21 to 60 goes in front of 61 to 100 without a gap or a repeat.
    EXPECT_EQ(idsOf(model->messages()), idsOf(run(21, 100)));
    EXPECT_TRUE(model->hasOlder()) << "80 of 100";
}

TEST_F(ChatLoading, ReadMarkingOnlyForNewerCustomerMessagesUnlessForced)
{
    makeFrom(run(1, 2, SenderType::Agent));
    answerReadMarking();
    // The steps share one model, and each builds on the newest customer message marked before it.
    // The totals run 0, 1, 1, 2: c1 is marked once, seeing it again sends nothing, and c2 is newer
    // and is marked.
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
    // Counts the answered requests for messages, so each step finds its own among all the calls
    // made so far.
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
    // A new model on the same service, whose calls are kept: the next marking is therefore the
    // third, at index 2. With the automatic answer taken away it stays open and can be failed.
    makeFrom(run(1, 2, SenderType::Agent));
    auto load = model->load();
    service->answer(service->indexOf(u"messages"_s, answered), pageOf(run(1, 2, SenderType::Agent), 2));
    await(std::move(load));
    ASSERT_TRUE(spinUntil([&] { return service->count(u"markRead"_s) == 3; }));
    service->fail(service->indexOf(u"markRead"_s, 2), APIError(500, u"Hỏng"_s));
    // The unread count is cleared even though the service refused, and the refusal is not shown to
    // the member.
    EXPECT_EQ(state->conversation().unreadCount, 0);
    EXPECT_FALSE(model->hasError());
}

} // namespace

