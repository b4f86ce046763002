/*
 * Sends a draft that the service refuses twice and checks that nothing the user entered is lost
 * between the tries. The fixture fills a store with a group and one message to quote; each case
 * then builds its own chat model and composer, picks colleagues through the draft, and sends. The
 * composer empties at once and is filled again only when the failure arrives, so the checks wait
 * for the event loop. The two recorded request bodies are compared at the end.
 */
#include "api/apitestfixture.h"
#include "fakes/internalchatstore.h"
#include "internalchat/apiinternalchatservice.h"
#include "internalchat/internalchatviewmodel.h"
#include "internalchat/internalcomposerstate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::fakes::InternalChatStore;
using marovelle::testing::await;
using marovelle::testing::spinUntil;

namespace {

// The star takes the place of the chat id, so the failing reply and the request count use the same
// pattern.
const QString messagesPath = u"/api/internal-chats/*/messages"_s;

// The composer over a real chat model and the API client, against the internal chat store on the fake
// service: "u-me" (Lan) in a group with An and Bình.
class ComposerRetry : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        // The base class goes first: the lines below already use its service and client.
        ApiTest::SetUp();
        store = InternalChatStore::install(service, u"u-me"_s);
        for (const auto& [id, name] : {std::pair{u"u-me"_s, u"Lan"_s}, {u"u-an"_s, u"An"_s}, {u"u-binh"_s, u"Bình"_s}})
            store->addUser(u"ws-own"_s, DirectoryUser{id, name, std::nullopt, std::nullopt});
        chatId = store->addChat(u"ws-own"_s, u"group"_s, u"Cả tiệm"_s,
                                {{u"u-me"_s, u"admin"_s}, {u"u-an"_s, u"member"_s}, {u"u-binh"_s, u"member"_s}});
        quoted = store->post(chatId, u"u-an"_s, u"Hết hàng chưa?"_s).id;
        client->setWorkspace(u"ws-own"_s);
    }

    std::shared_ptr<InternalChatStore> store;
    QString chatId;
    QString quoted;
};

TEST_F(ComposerRetry, AFailedSendGivesBackTextMentionsAndReplyAndTheRetrySendsThemAgain)
{
    const struct {
        const char* name;
        QStringList picks;
        bool reply;
        QString content;
        // Undefined means the key must be absent from the body, which differs from an empty array
        // or null.
        QJsonValue mentions;
    } cases[] = {
        {"a mention and a reply", {u"u-an"_s}, true, u"@An xem giúp"_s, QJsonArray{u"u-an"_s}},
        {"two mentions", {u"u-an"_s, u"u-binh"_s}, false, u"@An @Bình xem giúp"_s, QJsonArray{u"u-an"_s, u"u-binh"_s}},
        {"a reply alone", {}, true, u"xem giúp"_s, QJsonValue(QJsonValue::Undefined)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InternalChatSummary row;
        row.id = chatId;
        row.type = u"group"_s;
        InternalChatViewModel chat(row, std::make_shared<APIInternalChatService>(*client), u"u-me"_s);
        await(chat.load());
        // Declared after the chat whose address it is given, so it is destroyed before it.
        InternalComposerState composer;
        composer.setChat(&chat);
        if (c.reply)
            chat.replyTo(quoted);
        for (const QString& id : c.picks) {
            // pick() completes an open "@", so each pick needs one at the end of the draft. For
            // two picks the draft grows from "@" to "@An ", "@An @" and "@An @Bình ".
            composer.setDraft(composer.draft() + u'@');
            composer.pick(id);
        }
        composer.setDraft(composer.draft() + u"xem giúp"_s);
        ASSERT_EQ(composer.draft(), c.content);
        // Copied before sending, because the send empties the composer's own map.
        const QMap<QString, QString> picked = composer.pendingMentions();
        ASSERT_EQ(picked.size(), c.picks.size());

        service.on("POST", messagesPath, FakeReply::json(500, R"({"message":"Máy chủ bận"})"));
        // The service keeps its requests across the cases, so this case's two sends are found at
        // before and before + 1.
        const qsizetype before = service.requestsTo("POST", messagesPath).size();
        composer.sendDraft();
        EXPECT_EQ(composer.draft(), QString());
        EXPECT_TRUE(composer.pendingMentions().isEmpty()) << "emptied at once";
        ASSERT_TRUE(spinUntil([&] { return !chat.sending()->isSending() && composer.draft() == c.content; }));
        EXPECT_EQ(composer.pendingMentions(), picked) << "the picked colleagues come back";
        EXPECT_EQ(chat.replyingToId(), c.reply ? quoted : QString()) << "the reply stays";

        composer.sendDraft();
        // The request count is part of the condition so that the wait ends only after the retry
        // has reached the service. The same reply still applies, so the draft comes back a second
        // time.
        ASSERT_TRUE(spinUntil([&] {
            return service.requestsTo("POST", messagesPath).size() == before + 2 && !chat.sending()->isSending()
                   && composer.draft() == c.content;
        }));
        const auto sends = service.requestsTo("POST", messagesPath);
        const QJsonObject first = QJsonDocument::fromJson(sends[before].body).object();
        const QJsonObject retry = QJsonDocument::fromJson(sends[before + 1].body).object();
        // Comparing whole bodies also covers fields that the three checks below do not name.
        EXPECT_EQ(retry, first) << "the retry sends what the first try did";
        EXPECT_EQ(retry.value(u"content"_s), c.content);
        EXPECT_EQ(retry.value(u"mentions"_s), c.mentions);
        EXPECT_EQ(retry.value(u"reply_to_id"_s), c.reply ? QJsonValue(quoted) : QJsonValue(QJsonValue::Undefined));
    }
}

} // namespace
