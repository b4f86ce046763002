/*
 * Checks edits to an existing chat: reactions, deletion, status, renaming, and the message an
 * order draft starts from. The chat model and the conversation state run against an in-memory
 * service that keeps each call open until the test answers or fails it by its index. That gap lets
 * a test look at what is shown before the service has spoken, and again after awaiting the task.
 * Calls pile up in one list, so later calls are found by name or by the count taken before them.
 */
#include "chattestsupport.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

class ChatEdits : public ChatModelTest {
public:
    Message withReactions(QList<MessageReaction> reactions)
    {
        Message m = message(u"m1"_s, 1);
        m.reactions = std::move(reactions);
        return m;
    }
};

// The name "Bạn" is what marks a reaction as the member's own; the icon plays no part in that.
const MessageReaction ownA{u"A"_s, u"Bạn"_s};
const MessageReaction otherB{u"B"_s, u"Hoa"_s};

TEST_F(ChatEdits, AReactionShowsAtOnceThenTheServiceListOrTheOldOne)
{
    // Unlike any list shown beforehand, so finding it afterwards proves that the service's list
    // replaced the local guess.
    const QList<MessageReaction> service_{MessageReaction{u"Z"_s, u"Hoa"_s}};
    // The member has at most one reaction. From A by the member and B by Hoa, choosing A leaves
    // only Hoa's, while choosing C drops the A and appends C after Hoa's.
    const struct {
        const char* name;
        QList<MessageReaction> start;
        QString icon;
        QList<MessageReaction> shown;
    } cases[] = {
        {"the same icon takes the member's reaction away", {ownA, otherB}, u"A"_s, {otherB}},
        {"another person's icon replaces it at the end", {ownA, otherB}, u"B"_s, {otherB, {u"B"_s, u"Bạn"_s}}},
        {"a third icon replaces it at the end", {ownA, otherB}, u"C"_s, {otherB, {u"C"_s, u"Bạn"_s}}},
        {"a reaction without a name is never the member's", {{u"A"_s, std::nullopt}}, u"A"_s,
         {{u"A"_s, std::nullopt}, {u"A"_s, u"Bạn"_s}}},
    };
    for (const auto& c : cases) {
        for (const bool accepted : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (accepted ? ", accepted" : ", refused"));
            *service = fakes::MemoryChatService();
            // The previous pass may have stored a list, and each of the eight passes has to start
            // from the same state.
            cache.remove(ChatViewModel::cacheKey(u"c-1"_s));
            makeFrom({withReactions(c.start)});
            const int writes = cacheWrites();
            auto react = model->react(model->messages().first(), c.icon);
            // Checked before the service has answered: the change is shown straight away, and the
            // write count below tells that only an accepted one is stored.
            EXPECT_EQ(model->messages().first().reactions, c.shown);
            EXPECT_EQ(service->calls()[0].icon, c.icon);
            EXPECT_EQ(service->calls()[0].messageId, u"m1"_s);
            if (accepted)
                service->answer(0, service_);
            else
                service->fail(0, APIError(500, u"Hỏng"_s));
            await(std::move(react));
            EXPECT_EQ(model->messages().first().reactions, accepted ? service_ : c.start);
            EXPECT_EQ(cacheWrites(), writes + (accepted ? 1 : 0));
            EXPECT_EQ(model->hasError(), !accepted);
            if (accepted) {
                EXPECT_EQ(cached().first().reactions, service_);
            }
            // The model is destroyed before the next pass replaces the contents of the service it
            // talks to.
            model.reset();
        }
    }
}

// Neither a local message nor one on its way takes a reaction; a local one is deleted without asking.
TEST_F(ChatEdits, LocalOrPendingMessagesAreNeitherReactedToNorDeletedAtTheService)
{
    makeFrom({message(u"m1"_s, 1)});
    // Left unanswered on purpose, so that the list ends with a message that has only a local id.
    auto send = model->sendText(u"Dạ"_s);
    Message local = model->messages().last();
    // Each copy breaks one rule alone: this one is no longer pending but has a local id, the other
    // has a stored id but is pending.
    local.isPending = false;
    Message pending = model->messages().first();
    pending.isPending = true;
    await(model->react(local, u"A"_s));
    await(model->react(pending, u"A"_s));
    EXPECT_EQ(service->count(u"react"_s), 0);

    await(model->deleteMessage(local));
    EXPECT_EQ(idsOf(model->messages()), QStringList{u"m1"_s});
    EXPECT_EQ(service->count(u"deleteMessage"_s), 0);
    // The held send is settled at the end so that its task can finish before the fixture goes.
    service->fail(service->indexOf(u"sendMessage"_s), APIError(0, u"Mất mạng"_s));
    await(std::move(send));
}

TEST_F(ChatEdits, StatusAndNameChangeOnlyWhenTheServiceSaysSo)
{
    make();
    QSignalSpy changed(state.get(), &ConversationState::changed);
    auto failing = state->setStatus(ConversationStatus::Resolved);
    service->fail(0, APIError(500, u"Hỏng"_s));
    await(std::move(failing));
    EXPECT_EQ(state->conversation().status, ConversationStatus::Open);
    auto status = state->setStatus(ConversationStatus::Resolved);
    // Unlike a reaction, a status is not shown in advance; it waits for the answer.
    EXPECT_EQ(state->conversation().status, ConversationStatus::Open);
    service->answer(1);
    await(std::move(status));
    EXPECT_EQ(state->conversation().status, ConversationStatus::Resolved);
    // One signal over both attempts: the refused change sent none.
    EXPECT_EQ(changed.count(), 1);

    // 50 letters, a space and 49 more make exactly 100 characters, the longest name allowed; one
    // more letter makes 101 and is refused.
    const QString hundred = QString(50, u'ệ') + u' ' + QString(49, u'a');
    const QString rule = u"Tên không được để trống và tối đa 100 ký tự"_s;
    const struct {
        const char* name;
        QString typed;
        // Empty when the name must be turned down without reaching the service.
        std::optional<QString> sent;
    } cases[] = {
        {"only spaces", u"   "_s, std::nullopt},
        {"101 characters", hundred + u'a', std::nullopt},
        {"100 characters", hundred, hundred},
        {"spaces collapse", u"  Chị   Hoa \n"_s, u"Chị Hoa"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the message of the previous case, so that an error found below belongs to this
        // one.
        model->dismissError();
        const int before = int(service->calls().size());
        auto rename = state->rename(c.typed);
        if (!c.sent) {
            EXPECT_FALSE(await(std::move(rename)));
            EXPECT_EQ(model->errorMessage(), rule);
            EXPECT_EQ(service->calls().size(), before);
            continue;
        }
        ASSERT_EQ(service->calls().size(), before + 1);
        EXPECT_EQ(service->calls().last().name, *c.sent);
        // The service answers with another name than the one sent, which shows that its version is
        // kept and not the typed one.
        service->answer(before, u"Hoa (đã lưu)"_s);
        EXPECT_TRUE(await(std::move(rename)));
        EXPECT_EQ(state->conversation().contactName, u"Hoa (đã lưu)"_s);
        EXPECT_FALSE(model->hasError());
    }
}

} // namespace

namespace {

TEST_F(ChatEdits, AnOrderDraftStartsFromTheNewestMessageNeitherOnItsWayNorFailed)
{
    make();
    EXPECT_EQ(model->orderDraftSourceId(), QString());
    model.reset();
    makeFrom({message(u"m1"_s, 1), message(u"m2"_s, 2, SenderType::Agent)});
    // The agent's m2 is chosen over the customer's m1, so age decides and not the side.
    EXPECT_EQ(model->orderDraftSourceId(), u"m2"_s) << "either side, without a status";
    auto failing = model->sendText(u"Một"_s);
    EXPECT_TRUE(model->messages().last().isPending);
    EXPECT_EQ(model->orderDraftSourceId(), u"m2"_s);
    service->fail(service->indexOf(u"sendMessage"_s), APIError(500, u"Lỗi máy chủ"_s));
    await(std::move(failing));
    // The failed message is still the last in the list, so m2 is found by passing over it and not
    // because it was removed.
    ASSERT_EQ(model->messages().last().status, MessageStatus::Failed);
    EXPECT_EQ(model->orderDraftSourceId(), u"m2"_s);
}

} // namespace
