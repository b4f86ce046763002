/*
 * Installs the try-out's chats on the fake service and walks through them as a user would: load
 * the list, open the group, reply, react, page back, and load the list again. The steps build on
 * each other, since opening and writing change what the second list shows. The list model and the
 * chat model are separate and meet only through the service.
 */
#include "api/apitestfixture.h"
#include "fakes/demo/demointernalchat.h"
#include "fakes/memorylistcache.h"
#include "internalchat/apiinternalchatservice.h"
#include "internalchat/internalchatlistshellmodel.h"
#include "internalchat/internalchatviewmodel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;

namespace {

// The try-out's internal chat through the application's own factory and models, over real HTTP.
class DemoInternalChatTest : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        // Needs the service that the base SetUp prepares, so it comes second.
        fakes::DemoInternalChat::install(service);
        client->setWorkspace(u"ws-own"_s);
    }

    // A member of the fixture, so it outlives the list model that is handed its address inside the
    // test.
    fakes::MemoryListCache cache;
};

TEST_F(DemoInternalChatTest, TheBadgeCountsTheUnmutedUnreadMessages)
{
    APIInternalChatListFactory factory;
    const std::shared_ptr<ShellModel> shell = factory.makeInternalChatList(client.get(), &cache, u"internal-ws-own"_s);
    await(shell->reload());
    EXPECT_EQ(shell->count(), 5) << "3 in the group and 2 from Minh; Thu's chat is muted";
    // The shell interface gives the badge count; the rows are reached through the concrete list
    // model behind it.
    auto* list = qobject_cast<InternalChatListViewModel*>(shell->viewModel());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->chats().size(), 3);
    EXPECT_EQ(list->chats()[0].displayName(), u"Lê Thu"_s);
    EXPECT_TRUE(list->chats()[0].isMuted());
    // A copy, not a reference: the reload at the end moves the group from index 2 to index 0, and
    // the chat opened below needs this row.
    const InternalChatSummary team = list->chats()[2];
    EXPECT_EQ(team.displayName(), u"Cả tiệm"_s);
    EXPECT_EQ(team.mentions(), 1);
    EXPECT_TRUE(cache.load<QList<InternalChatSummary>>(u"internal-ws-own"_s));

    // Opening the group: a first page of three days' talk with older messages before it and the group's
    // notices, its members, a mention, a reply with the text, and the list read afterwards.
    InternalChatViewModel chat(team, std::make_shared<APIInternalChatService>(*client), u"u-lan"_s);
    await(chat.load());
    EXPECT_TRUE(chat.hasOlder()) << "the chat offers its older messages";
    QSet<QDate> days;
    int notices = 0;
    for (const InternalMessage& message : std::as_const(chat.messages())) {
        // Days are counted in local time, so messages on both sides of local midnight fall on
        // different days.
        days.insert(message.createdAt.toLocalTime().date());
        notices += message.isSystem() ? 1 : 0;
    }
    EXPECT_GE(days.size(), 2) << "day labels between the days";
    EXPECT_GE(notices, 1);
    ASSERT_GE(chat.messages().size(), 6);
    // Index of the sixth message from the end, taken before anything is sent. A sent message is
    // added at the end and leaves these offsets valid; loading older ones at the front would shift
    // them, so that comes last.
    const qsizetype today = chat.messages().size() - 6;
    EXPECT_EQ(chat.messages()[today + 1].previewText(), u"⏰ Họp đầu tháng"_s) << "a reminder fired into the chat";
    EXPECT_TRUE(chat.isAdmin());
    EXPECT_EQ(chat.name(chat.messages()[today + 3].senderId), u"Đặng Dũng"_s);
    ASSERT_EQ(chat.mentionCandidates(u"dung"_s).size(), 1);
    // The quoted message has to be set before sending, since sendText() takes only the text and
    // the mentioned ids.
    chat.replyTo(chat.messages()[today + 4].id);
    EXPECT_TRUE(await(chat.sendText(u"@Đặng Dũng nhập thêm dâu nhé"_s, {u"u-dung"_s})));
    EXPECT_EQ(chat.messages().last().mentions->first().name, u"Đặng Dũng"_s);
    EXPECT_EQ(chat.messages().last().replyTo->preview, u"@Nguyễn Thị Lan chị duyệt giúp em mẫu tờ rơi với"_s);
    await(chat.react(chat.messages()[today + 2], u"👍"_s));
    EXPECT_EQ(chat.messages()[today + 2].myReaction(u"u-lan"_s), u"👍"_s);

    // The oldest page begins with the group's creation.
    await(chat.loadOlder());
    // One further page reaches the beginning, so the first message is now the oldest of the chat.
    EXPECT_FALSE(chat.hasOlder());
    EXPECT_TRUE(chat.messages().first().isSystem());
    EXPECT_EQ(chat.messages().first().content, u"Nguyễn Thị Lan đã tạo nhóm “Cả tiệm”"_s);

    await(shell->reload());
    // The group's 3 unread messages are gone after it was opened, which leaves Minh's 2 of the
    // former 5.
    EXPECT_EQ(shell->count(), 2);
    EXPECT_EQ(list->chats()[0].id, team.id) << "the newest conversation comes first";
}

} // namespace
