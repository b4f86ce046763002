/*
 * Sends the chat client's requests through the demo store installed on the fixture's fake HTTP
 * service, so every check covers request building, the store's answer and reply decoding together.
 * Tests write through the client or the store and then ask again, since a write counts only when a
 * later request shows it. Ids such as c-hoa and the names searched for belong to the store's own
 * data, so a change to that data can break tests here.
 */
#include "api/apitestfixture.h"
#include "conversations/apichatservice.h"
#include "fakes/demo/demochatstore.h"

#include <QNetworkReply>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;

namespace {

// The try-out's conversations through the real client: what the later screens will see in scripts/run.
class DemoChats : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        store = fakes::DemoChatStore::install(service);
        client->setWorkspace(u"ws-own"_s);
        chat = std::make_unique<APIChatService>(*client);
    }

    // Asks for the list anew at each call, so the result shows the store's state at that moment.
    // Only the first page of 50 is searched. A missing id records a failure but does not stop the
    // test: the caller goes on with a default conversation.
    Conversation find(const QString& id)
    {
        for (const Conversation& c : await(chat->conversations(std::nullopt, std::nullopt, 1, 50)).data) {
            if (c.id == id)
                return c;
        }
        ADD_FAILURE() << "no conversation " << id.toStdString();
        return {};
    }

    std::unique_ptr<APIChatService> chat;
    std::shared_ptr<fakes::DemoChatStore> store;
};

TEST_F(DemoChats, TheDemoCustomerWritesIntoAnOpenChatOfTheOwnWorkspace)
{
    const QString id = store->customerWrites();
    ASSERT_FALSE(id.isEmpty());
    const Conversation before = find(id);
    // The state before is read between the two writes, so exactly one message separates the two
    // snapshots. Both writes must hit the same chat, otherwise the unread difference of one would
    // compare two conversations.
    const QString again = store->customerWrites();
    ASSERT_EQ(again, id);
    const Conversation after = find(id);
    EXPECT_EQ(after.status, ConversationStatus::Open);
    EXPECT_EQ(after.unread(), before.unread() + 1);
    ASSERT_TRUE(after.lastMessage.has_value());
    const QList<Message> page = await(chat->messages(id, 1, 40)).data;
    // The lambda dereferences lastMessage, which is why its presence is asserted above and not
    // merely expected.
    EXPECT_TRUE(std::any_of(page.cbegin(), page.cend(), [&](const Message& m) {
        return m.senderType == SenderType::Contact && m.content == *after.lastMessage;
    }));
}

TEST_F(DemoChats, TheShopHasADozenConversationsOfEveryKind)
{
    const Paged<Conversation> inbox = await(chat->conversations(std::nullopt, std::nullopt, 1, 50));
    // Twelve is below the page size of 50, so this one page holds the whole inbox and the loop
    // below sees every row.
    EXPECT_EQ(inbox.data.size(), 12);
    QSet<QString> channels;
    QSet<ConversationStatus> statuses;
    bool group = false, unread = false;
    for (const Conversation& c : inbox.data) {
        channels.insert(*c.channelType);
        statuses.insert(c.status);
        group = group || c.contactIsGroup.value_or(false);
        unread = unread || c.unread() > 0;
    }
    for (const QString& channel : {u"facebook"_s, u"zalo_oa"_s, u"zalo_personal"_s, u"telegram"_s, u"whatsapp"_s,
                                   u"email"_s, u"webchat"_s})
        EXPECT_TRUE(channels.contains(channel)) << channel.toStdString();
    EXPECT_EQ(statuses.size(), 3);
    EXPECT_TRUE(group && unread);
    EXPECT_EQ(await(chat->conversations(ConversationStatus::Pending, u"minh"_s, 1, 20)).data.size(), 1);
    // Typed without accents, as the service searches.
    const auto hoa = await(chat->conversations(std::nullopt, u"Trần Thị Hoa"_s, 1, 20)).data;
    // Two empty results would compare equal, so the accented search must find something before the
    // comparison proves anything.
    ASSERT_FALSE(hoa.isEmpty());
    EXPECT_EQ(await(chat->conversations(std::nullopt, u"tran thi hoa"_s, 1, 20)).data, hoa);

    // Every kind of message the chat draws, and older pages.
    const Paged<Message> newest = await(chat->messages(u"c-hoa"_s, 1, 40));
    // The total counts the whole conversation and not the page, so a value above 40 means older
    // pages exist.
    EXPECT_GT(newest.total, 40);
    QSet<QString> kinds;
    bool quote = false, reactions = false, order = false;
    for (const Message& m : newest.data + await(chat->messages(u"c-minh"_s, 1, 40)).data +
                                await(chat->messages(u"c-tuan"_s, 1, 40)).data) {
        kinds.insert(m.messageType);
        quote = quote || (m.metadata && m.metadata->replyToPreview);
        order = order || (m.metadata && m.metadata->orderNumber);
        reactions = reactions || !m.reactions.isEmpty();
    }
    // The sets must match exactly: a fifth kind in these three chats fails the test just as a lost
    // one does.
    EXPECT_EQ(kinds, (QSet<QString>{u"text"_s, u"image"_s, u"file"_s, u"call"_s}));
    EXPECT_TRUE(quote && order && reactions);
    EXPECT_TRUE(await(chat->messages(u"c-casso"_s, 1, 40)).data.first().metadata->bankAmount.has_value());
}

TEST_F(DemoChats, EveryWriteChangesWhatLaterRequestsSee)
{
    const Message sent = await(chat->sendMessage(u"c-hoa"_s, u"Dạ có ạ"_s, u"text"_s, std::nullopt));
    // Messages come newest first, so the one just sent heads the first page.
    EXPECT_EQ(await(chat->messages(u"c-hoa"_s, 1, 40)).data.first().id, sent.id);
    EXPECT_EQ(find(u"c-hoa"_s).lastMessage, u"Dạ có ạ"_s);

    // Sending the same icon twice toggles it: the first call returns one reaction, the second an
    // empty list.
    EXPECT_EQ(await(chat->react(u"c-hoa"_s, sent.id, u"/-heart"_s)), (QList<MessageReaction>{{u"/-heart"_s, u"Bạn"_s}}));
    EXPECT_TRUE(await(chat->react(u"c-hoa"_s, sent.id, u"/-heart"_s)).isEmpty());
    await(chat->markRead(u"c-hoa"_s));
    EXPECT_EQ(find(u"c-hoa"_s).unreadCount, 0);
    await(chat->setStatus(u"c-hoa"_s, ConversationStatus::Resolved));
    EXPECT_EQ(find(u"c-hoa"_s).status, ConversationStatus::Resolved);
    EXPECT_EQ(await(chat->renameContact(u"c-hoa"_s, u"Chị Hoa"_s)), u"Chị Hoa"_s);
    EXPECT_EQ(find(u"c-hoa"_s).contactName, u"Chị Hoa"_s);
    await(chat->deleteMessage(u"c-hoa"_s, sent.id));
    EXPECT_NE(await(chat->messages(u"c-hoa"_s, 1, 40)).data.first().id, sent.id);

    // A photo goes to the service's own storage and comes back from it.
    const UploadResult uploaded = await(chat->uploadImage("jpeg-bytes", u"banh.jpg"_s, u"image/jpeg"_s, {}));
    EXPECT_TRUE(uploaded.url.startsWith(service.baseUrl().toString())) << uploaded.url.toStdString();
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(uploaded.url)));
    // The reply finishes from the event loop, which first runs inside wait(), so a spy created
    // here cannot miss the signal.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    ASSERT_TRUE(finished.wait());
    EXPECT_EQ(reply->readAll(), "jpeg-bytes");
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), u"image/jpeg"_s);
    reply->deleteLater();
}

} // namespace
