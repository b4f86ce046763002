#include "chattestsupport.h"
#include "conversations/chatprefetcher.h"
#include "conversations/unreadfeedshellmodel.h"
#include "conversations/unreadfeedviewmodel.h"
#include "fakes/fakepushplatform.h"
#include "fakes/reportcapture.h"
#include "foundation/clock.h"
#include "push/platformpushcoordinator.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

Conversation row(const QString& id, std::optional<int> atMinute, std::optional<qint64> unread)
{
    Conversation c = conversationRecord(id);
    c.lastMessageAt = atMinute ? std::optional(minute(*atMinute)) : std::nullopt;
    c.unreadCount = unread;
    return c;
}

QStringList idsOf(const QList<Conversation>& list)
{
    QStringList ids;
    for (const Conversation& c : list)
        ids.append(c.id);
    return ids;
}

class UnreadFeed : public ::testing::Test {
public:
    std::shared_ptr<fakes::MemoryChatService> service = std::make_shared<fakes::MemoryChatService>();
    UnreadFeedViewModel feed{service};
    QAbstractItemModelTester tester{feed.itemModel(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy resets{feed.itemModel(), &QAbstractItemModel::modelReset};

    void refreshWith(QList<Conversation> rows)
    {
        const int index = int(service->calls().size());
        auto refresh = feed.refresh();
        const int count = int(rows.size());
        service->answer(index, Paged<Conversation>{std::move(rows), 99, 1, count});
        await(std::move(refresh));
    }
    void refreshFailing()
    {
        const int index = int(service->calls().size());
        auto refresh = feed.refresh();
        service->fail(index, APIError(500, u"Hỏng"_s));
        await(std::move(refresh));
    }
};

TEST_F(UnreadFeed, ListsUnreadConversationsNewestFirstAndCountsTheirMessages)
{
    const QList<Conversation> inbox{row(u"P"_s, 540, 2), row(u"Q"_s, std::nullopt, 1), row(u"R"_s, 600, 4),
                                    row(u"S"_s, 660, 0), row(u"T"_s, 720, std::nullopt)};
    auto refresh = feed.refresh();
    EXPECT_TRUE(feed.isLoading());
    const auto& call = service->calls()[0];
    EXPECT_EQ(call.page, 1);
    EXPECT_EQ(call.limit, 50);
    EXPECT_EQ(call.status, std::nullopt);
    EXPECT_EQ(call.search, std::nullopt);
    service->answer(0, Paged<Conversation>{inbox, 5, 1, 5});
    await(std::move(refresh));
    EXPECT_EQ(idsOf(feed.items()), (QStringList{u"R"_s, u"P"_s, u"Q"_s}));
    EXPECT_EQ(feed.totalMessages(), 7);
    EXPECT_FALSE(feed.isLoading());

    // Equal times, and missing times, keep the service's order after every timed row.
    EXPECT_EQ(idsOf(UnreadFeedViewModel::unreadSorted({row(u"x"_s, std::nullopt, 1), row(u"a"_s, 5, 1),
                                                       row(u"y"_s, std::nullopt, 1), row(u"b"_s, 5, 1)})),
              (QStringList{u"a"_s, u"b"_s, u"x"_s, u"y"_s}));

    // An unchanged refresh shows no loading state and changes no row.
    QSignalSpy rowsChanged(feed.itemModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy loading(&feed, &UnreadFeedViewModel::isLoadingChanged);
    refreshWith(inbox);
    EXPECT_EQ(rowsChanged.count() + loading.count(), 0);
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(UnreadFeed, AFailureShowsOnlyOnAnEmptyFeed)
{
    fakes::ReportCapture reports;
    refreshFailing();
    EXPECT_EQ(feed.errorMessage(), u"Hỏng"_s);
    EXPECT_EQ(reports.entries().size(), 1);
    refreshWith({row(u"R"_s, 600, 4)});
    EXPECT_FALSE(feed.hasError());
    refreshFailing();
    EXPECT_FALSE(feed.hasError());
    EXPECT_EQ(idsOf(feed.items()), QStringList{u"R"_s});
    EXPECT_EQ(feed.totalMessages(), 4);
}

class Prefetch : public ::testing::Test {
public:
    std::shared_ptr<fakes::MemoryChatService> service = std::make_shared<fakes::MemoryChatService>();
    mutable fakes::MemoryListCache cache;
    const QList<Conversation> inbox{conversationRecord(u"c1"_s), conversationRecord(u"c2"_s),
                                    conversationRecord(u"c3"_s), conversationRecord(u"c4"_s)};

    QStringList stored(const QString& id) const
    {
        return marovelle::testing::idsOf(cache.load<QList<Message>>(ChatViewModel::cacheKey(id)).value_or(QList<Message>{}));
    }
};

TEST_F(Prefetch, StoresTheNewestPagesOldestFirstOneAtATime)
{
    cache.save(run(1, 2), ChatViewModel::cacheKey(u"c2"_s));
    auto prefetch = ChatPrefetcher::prefetch(inbox, service, &cache, 3);
    ASSERT_EQ(service->calls().size(), 1) << "one request at a time";
    EXPECT_EQ(service->calls()[0].conversationId, u"c1"_s);
    EXPECT_EQ(service->calls()[0].limit, 40);
    service->fail(0, APIError(500, u"Hỏng"_s));
    ASSERT_EQ(service->calls().size(), 2) << "a failure does not stop the next one";
    service->answer(1, pageOf({}, 0));
    service->answer(2, pageOf(run(1, 40), 40));
    await(std::move(prefetch));
    EXPECT_EQ(service->calls().size(), 3);
    EXPECT_EQ(stored(u"c1"_s), QStringList{});
    EXPECT_EQ(stored(u"c2"_s), marovelle::testing::idsOf(run(1, 2))) << "an empty page leaves the entry";
    EXPECT_EQ(stored(u"c3"_s), marovelle::testing::idsOf(run(1, 40)));
}

TEST_F(Prefetch, LimitsAndCancellation)
{
    service->responder = [](fakes::MemoryChatService& s, int index) { s.answer(index, pageOf(run(1, 1), 1)); };
    await(ChatPrefetcher::prefetch(inbox.mid(0, 2), service, &cache, 3));
    EXPECT_EQ(service->calls().size(), 2);
    await(ChatPrefetcher::prefetch(inbox, service, &cache, 0));
    EXPECT_EQ(service->calls().size(), 2);

    CancelScope scope;
    scope.cancel();
    scope.launch([&]() -> QCoro::Task<> { co_await ChatPrefetcher::prefetch(inbox, service, &cache, 3); });
    QCoreApplication::processEvents();
    EXPECT_EQ(service->calls().size(), 2) << "cancelled before it started";
}

} // namespace

namespace {

TEST(UnreadFeedInTheMainView, ReloadRefreshesAndTheBadgeFollowsTheMessageCount)
{
    auto service = std::make_shared<fakes::MemoryChatService>();
    UnreadFeedShellModel shell(service);
    QSignalSpy counts(&shell, &ShellModel::countChanged);
    EXPECT_EQ(shell.viewModel(), &shell.feed());
    auto reload = shell.reload();
    service->answer(0, Paged<Conversation>{{row(u"R"_s, 600, 4), row(u"P"_s, 540, 3)}, 2, 1, 2});
    await(std::move(reload));
    EXPECT_EQ(shell.count(), 7);
    EXPECT_EQ(counts.count(), 1);
    EXPECT_EQ(shell.viewModel()->property("totalMessages").toInt(), 7) << "what the profile screen reads";
}

// The announcement that brings a message into the open chat also refreshes the feed, usually before the chat
// has marked it read: the badge must not count what the member is reading, nor, until the next answer, what
// was on screen.
TEST(UnreadFeedInTheMainView, TheBadgeLeavesOutTheConversationOnScreen)
{
    QTemporaryDir folder;
    QSettings preferences(folder.filePath(u"prefs.ini"_s), QSettings::IniFormat);
    fakes::FakePushPlatform platform;
    ManualClock clock;
    PlatformPushCoordinator onScreen(platform, preferences, clock);
    auto service = std::make_shared<fakes::MemoryChatService>();
    UnreadFeedShellModel shell(service, &onScreen);
    int answered = 0;
    auto reloadWith = [&](QList<Conversation> rows) {
        auto reload = shell.reload();
        const int count = int(rows.size());
        service->answer(answered++, Paged<Conversation>{std::move(rows), count, 1, count});
        await(std::move(reload));
    };

    reloadWith({row(u"R"_s, 600, 4), row(u"P"_s, 540, 3)});
    EXPECT_EQ(shell.count(), 7);

    QSignalSpy counts(&shell, &ShellModel::countChanged);
    onScreen.setVisibleConversationId(u"P"_s);
    EXPECT_EQ(shell.count(), 4);
    EXPECT_GE(counts.count(), 1);
    reloadWith({row(u"P"_s, 700, 5), row(u"R"_s, 600, 4)});
    EXPECT_EQ(shell.count(), 4) << "a message arriving in the open chat";
    EXPECT_EQ(shell.feed().totalMessages(), 9) << "the feed itself still lists it";

    // Left, the chat stays out until the service's next answer, which knows it was read.
    onScreen.setVisibleConversationId(std::nullopt);
    EXPECT_EQ(shell.count(), 4);
    reloadWith({row(u"R"_s, 600, 4), row(u"P"_s, 540, 0)});
    EXPECT_EQ(shell.count(), 4);
    reloadWith({row(u"R"_s, 600, 4), row(u"P"_s, 800, 1)});
    EXPECT_EQ(shell.count(), 5) << "a later message in a chat no longer on screen counts";
}

} // namespace
