/*
 * Drives the chat list view model against a service whose calls stay open until the test answers
 * or fails them by index. The usual path is to start a reload, settle the call it placed and await
 * the result, then compare rows, saved cache, reports and signals. Signals matter as much as
 * values here: unchanged rows must stay silent, and a model built by make() may never be reset.
 * The last test reaches the same list through the shell model instead.
 */
#include "internalchattestsupport.h"
#include "internalchat/internalchatlistshellmodel.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

// The cache is filled, read and counted under this one key, so it has to match what the list is
// given.
const QString key = u"internal-ws-own"_s;

class ChatList : public ::testing::Test {
public:
    // Anything the list should find in the cache must be saved before this call. The observers are
    // attached after construction, so cached rows shown at once are not counted as changes.
    // Calling it again starts over with a new list and counters at zero.
    void make()
    {
        list = std::make_unique<InternalChatListViewModel>(service, &cache, key);
        // In fatal mode the tester aborts the run as soon as the model breaks the item model
        // contract, so the tests need no checks of their own for that.
        tester = std::make_unique<QAbstractItemModelTester>(list->chatModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        rows = std::make_unique<RowSignals>(list->chatModel());
        loading = std::make_unique<QSignalSpy>(list.get(), &InternalChatListViewModel::isLoadingChanged);
    }
    void TearDown() override
    {
        // Null when a test never called make(), as in the shell model test.
        if (rows) {
            EXPECT_EQ(rows->resets.count(), 0);
        }
    }
    int next() const { return int(service->calls().size()); }
    void reloadWith(const QList<InternalChatSummary>& answer)
    {
        // The reload places its call at once, so the index has to be read before it starts.
        const int index = next();
        auto reload = list->reload();
        service->answer(index, answer);
        await(std::move(reload));
    }
    // Status 0 stands for a lost connection, which the list treats differently from a server error
    // when reporting.
    void reloadFailing(int status = 500)
    {
        const int index = next();
        auto reload = list->reload();
        service->fail(index, APIError(status, u"Máy chủ đang bận"_s));
        await(std::move(reload));
    }
    QStringList ids() const
    {
        QStringList out;
        for (const auto& row : list->chats())
            out.append(row.id);
        return out;
    }

    std::shared_ptr<fakes::MemoryInternalChatService> service = std::make_shared<fakes::MemoryInternalChatService>();
    // Declared before the list, which holds a pointer to it: members are destroyed in reverse
    // order, so the cache outlives the list.
    fakes::MemoryListCache cache;
    fakes::ReportCapture reports;
    std::unique_ptr<InternalChatListViewModel> list;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<RowSignals> rows;
    std::unique_ptr<QSignalSpy> loading;
};

TEST_F(ChatList, CachedRowsShowAtOnceAndRefreshWithoutALoadingState)
{
    cache.save(QList<InternalChatSummary>{chatRow(u"a"_s), chatRow(u"b"_s), chatRow(u"c"_s)}, key);
    make();
    EXPECT_EQ(ids(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_TRUE(service->calls().isEmpty()) << "nothing is fetched on its own";
    // Only the last row differs, with one unread message. Since rows were already on screen, the
    // refresh must not switch the loading state on at all.
    reloadWith({chatRow(u"a"_s), chatRow(u"b"_s), chatRow(u"c"_s, 1)});
    EXPECT_EQ(loading->count(), 0);
    EXPECT_EQ(list->chats().last().unread(), 1);
}

TEST_F(ChatList, WithoutRowsLoadingEndsOnSuccessFailureAndCancellation)
{
    const struct {
        const char* name;
        // Left empty for the cancellation row. The cancel flag is tested first, because calling an
        // empty std::function throws.
        std::function<void(fakes::MemoryInternalChatService&, int)> end;
        bool cancel;
    } cases[] = {
        {"success", [](auto& s, int i) { s.answer(i, QList<InternalChatSummary>{}); }, false},
        {"failure", [](auto& s, int i) { s.fail(i, APIError(500, u"Hỏng"_s)); }, false},
        {"cancellation", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        const int index = next();
        CancelScope scope;
        scope.launch([this]() -> QCoro::Task<> { co_await list->reload(); });
        EXPECT_TRUE(list->isLoading());
        if (c.cancel)
            scope.cancel();
        else
            c.end(*service, index);
        EXPECT_TRUE(spinUntil([&] { return !list->isLoading(); }));
        // One change to loading and one back, for each of the three endings.
        EXPECT_EQ(loading->count(), 2);
        EXPECT_EQ(list->hasError(), c.name == std::string("failure"));
    }
    // The capture covers all three rows, so a single entry means the failure alone was reported.
    EXPECT_EQ(reports.entries().size(), 1) << "a cancellation is not reported";
}

TEST_F(ChatList, UnchangedRowsSignalNothingButAreSavedAndClearTheError)
{
    make();
    reloadWith({chatRow(u"a"_s, 1), chatRow(u"b"_s)});
    reloadFailing();
    EXPECT_EQ(list->errorMessage(), u"Máy chủ đang bận"_s);
    // Counted after the failure, so the differences below belong to the second identical answer
    // alone: no row signals, no total signal, but one more save.
    const int saves = cache.saves(key);
    const int before = rows->total();
    QSignalSpy total(list.get(), &InternalChatListViewModel::unreadTotalChanged);
    reloadWith({chatRow(u"a"_s, 1), chatRow(u"b"_s)});
    EXPECT_EQ(rows->total(), before);
    EXPECT_EQ(total.count(), 0);
    EXPECT_EQ(cache.saves(key), saves + 1);
    EXPECT_FALSE(list->errorMessage());
}

TEST_F(ChatList, AnotherOrderReplacesTheRowsRowByRow)
{
    make();
    reloadWith({chatRow(u"a"_s), chatRow(u"b"_s), chatRow(u"c"_s)});
    // The same ids in a new order. Since TearDown forbids a reset, the model has to get from a, b,
    // c to c, a, b through row signals.
    reloadWith({chatRow(u"c"_s), chatRow(u"a"_s), chatRow(u"b"_s)});
    EXPECT_EQ(ids(), (QStringList{u"c"_s, u"a"_s, u"b"_s}));
    EXPECT_EQ(cache.load<QList<InternalChatSummary>>(key)->first().id, u"c"_s);
}

TEST_F(ChatList, AFailureKeepsTheRowsAndIsReportedOnce)
{
    make();
    reloadWith({chatRow(u"a"_s)});
    // A failure must not touch the cache either, so the save count is taken while the good rows
    // are in it.
    const int saves = cache.saves(key);
    reloadFailing();
    EXPECT_EQ(ids(), QStringList{u"a"_s});
    EXPECT_EQ(cache.saves(key), saves);
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"InternalChatListViewModel.reload"_s);
    reloadFailing(0); // a lost connection is shown but not reported
    EXPECT_EQ(reports.entries().size(), 1);
    EXPECT_TRUE(list->hasError());
}

TEST_F(ChatList, UnreadTotalLeavesMutedChatsOut)
{
    make();
    QSignalSpy total(list.get(), &InternalChatListViewModel::unreadTotalChanged);
    reloadWith({chatRow(u"a"_s, 2), chatRow(u"b"_s, 5, true), chatRow(u"c"_s, std::nullopt, false),
                chatRow(u"d"_s, 1, false)});
    // The sum is 2 from "a" plus 1 from "d". The 5 of "b" is muted, and "c" has no count and adds
    // nothing.
    EXPECT_EQ(list->unreadTotal(), 3);
    // The total is announced once for the whole answer, not once per row.
    EXPECT_EQ(total.count(), 1);
    list->apply([](InternalChatSummary& row) { row.unreadCount = 0; }, u"a"_s); // the chat was read
    // Clearing the 2 of "a" leaves the 1 of "d", without another reload.
    EXPECT_EQ(list->unreadTotal(), 1);
}

TEST_F(ChatList, ApplyChangesOneRowInPlace)
{
    make();
    reloadWith({chatRow(u"a"_s, 2), chatRow(u"b"_s, 1)});
    const int saves = cache.saves(key);
    const int before = rows->total();
    // Two calls that must have no effect: "x" is not in the list, and "a" already has 2 unread
    // messages.
    list->apply([](InternalChatSummary& row) { row.unreadCount = 0; }, u"x"_s);
    list->apply([](InternalChatSummary& row) { row.unreadCount = 2; }, u"a"_s);
    EXPECT_EQ(rows->total(), before) << "an unknown id or an equal row changes nothing";
    // Counted apart from the total so the next step proves a single data change, not an insertion
    // or removal.
    const qsizetype changed = rows->changed.count();
    list->apply([](InternalChatSummary& row) { row.muted = true; }, u"b"_s);
    EXPECT_EQ(rows->changed.count(), changed + 1);
    EXPECT_TRUE(list->chats()[1].isMuted());
    EXPECT_EQ(cache.saves(key), saves) << "the next reload saves";
}

TEST_F(ChatList, ANewGroupComesFromTheListOrElseFromItsDetail)
{
    make();
    InternalChatDetail detail = chatDetail({member(u"u-me"_s, u"Lan"_s), member(u"u-an"_s, u"An"_s)});
    detail.muted = false;
    // Creating takes two service calls: number 0 creates the group and number 1 reloads the list.
    // Here the reload fails, so the returned row has to be built from the detail.
    auto create = list->createGroup(u"Cả tiệm"_s, {u"u-an"_s});
    EXPECT_EQ(service->calls()[0].ids, QList<QString>{u"u-an"_s});
    service->answer(0, detail);
    service->fail(1, APIError(500, u"Hỏng"_s)); // the reload afterwards
    const InternalChatSummary made = await(std::move(create));
    // Compared as a whole, so fields not set here must be empty in the result as well. The member
    // count of 2 comes from the two members in the detail.
    InternalChatSummary expected;
    expected.id = u"c-1"_s;
    expected.type = u"group"_s;
    expected.name = u"Cả tiệm"_s;
    expected.myRole = u"admin"_s;
    expected.muted = false;
    expected.memberCount = 2;
    expected.unreadCount = 0;
    EXPECT_EQ(made, expected);

    // A direct chat already listed comes back as the list shows it.
    InternalChatSummary listed = chatRow(u"d-an"_s, 4);
    // The preview and the 4 unread messages are set on the listed row and not on the detail, so
    // equality at the end shows which of the two was returned.
    listed.lastMessagePreview = u"Chào"_s;
    InternalChatDetail direct = chatDetail({member(u"u-me"_s, u"Lan"_s), member(u"u-an"_s, u"An"_s)});
    direct.id = u"d-an"_s;
    direct.type = u"direct"_s;
    direct.directUser = member(u"u-an"_s, u"An"_s);
    auto open = list->openDirect(u"u-an"_s);
    // The numbering continues from the first half: call 2 opens the direct chat and call 3 is the
    // reload that lists it.
    service->answer(2, direct);
    service->answer(3, QList<InternalChatSummary>{chatRow(u"c-1"_s), listed});
    EXPECT_EQ(await(std::move(open)), listed);
}

TEST_F(ChatList, ACreationErrorReachesTheCallerUntouched)
{
    make();
    auto create = list->createGroup(u"Cả tiệm"_s, {});
    // The list neither shows nor reports this error; it leaves that to whoever asked, such as the
    // picker, so one failure is not reported twice.
    service->fail(0, APIError(403, u"Không có quyền"_s));
    EXPECT_THROW(await(std::move(create)), APIError);
    EXPECT_EQ(service->calls().size(), 1) << "no reload after a failed creation";
    EXPECT_FALSE(list->hasError());
    EXPECT_TRUE(reports.entries().isEmpty());
}

TEST_F(ChatList, TheShellModelCountsTheBadge)
{
    // The shell model owns its list, so the fixture's make() is not used and the list is reached
    // through shell.list().
    InternalChatListShellModel shell(service, &cache, key);
    QSignalSpy count(&shell, &ShellModel::countChanged);
    EXPECT_EQ(shell.viewModel(), &shell.list());
    auto reload = shell.reload();
    service->answer(0, QList<InternalChatSummary>{chatRow(u"a"_s, 2), chatRow(u"b"_s, 7, true)});
    await(std::move(reload));
    // The badge follows the unread total: 2 from "a", while the 7 of the muted "b" are left out.
    EXPECT_EQ(shell.count(), 2);
    EXPECT_EQ(count.count(), 1);
}

} // namespace
