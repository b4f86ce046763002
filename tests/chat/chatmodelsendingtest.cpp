// The kit's send, upload, reaction and deletion under both chats' policies: an optimistic chat shows a local message at
// once and the stored copy makes way for it; a confirmed chat shows nothing before the service answers and sends
// one thing at a time.

#include "testchat.h"

#include "fakes/reportcapture.h"

#include <QScopeGuard>

#include <thread>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

TestMessage stored(const QString& id, const QString& text = u"Dạ"_s)
{
    TestMessage m = testMessage(id, 500);
    m.content = text;
    return m;
}

// What an optimistic test chat shows at once.
TestMessage localMessage(const QString& id, const QString& text)
{
    TestMessage m = testMessage(id, 1000);
    m.content = text;
    m.pending = true;
    return m;
}

template <class Chat> class ChatModelSending : public ChatModelTest<Chat> {
public:
    QCoro::Task<bool> send(const QString& text) { return this->model->sendText(text); }
    // An upload then the message that names it, as a chat's photo or file goes.
    QCoro::Task<bool> sendUpload()
    {
        return this->model->deliver(
            u"upload"_s, Chat::optimistic ? std::optional(this->model->chat().localText(u"[ảnh]"_s, {})) : std::nullopt,
            true, [service = this->service, progress = this->model->uploadReporter()]() -> QCoro::Task<TestMessage> {
                QCoro::Task<QString> upload = service->upload(progress);
                const QString url = co_await std::move(upload);
                QCoro::Task<TestMessage> store = service->send(url, std::nullopt);
                co_return co_await std::move(store);
            });
    }
};
TYPED_TEST_SUITE(ChatModelSending, BothChats, ChatNames);

// An optimistic chat's local message makes way for the stored copy; a confirmed chat adds the stored message
// only unless a refresh brought it first.
TYPED_TEST(ChatModelSending, TheStoredMessageLandsOnceWhateverHappenedMeanwhile)
{
    const struct {
        const char* name;
        std::function<void(ChatModelSending<TypeParam>&)> meanwhile; // runs while the send waits
        QStringList expected;
        bool optimisticOnly = false;
    } cases[] = {
        {"nothing", {}, {u"m1"_s, u"s9"_s}},
        {"a refresh already brought the stored copy",
         [](ChatModelSending<TypeParam>& t) {
             auto refresh = t.model->refresh();
             t.service->answer(t.next() - 1, testPage({testMessage(u"m1"_s, 1), stored(u"s9"_s)}, 2));
             await(std::move(refresh));
         },
         {u"m1"_s, u"s9"_s}},
        {"the local message was deleted meanwhile",
         [](ChatModelSending<TypeParam>& t) { await(t.model->deleteMessage(t.shown().last())); }, {u"m1"_s},
         true},
    };
    for (const auto& c : cases) {
        if (c.optimisticOnly && !this->optimistic)
            continue;
        SCOPED_TRACE(c.name);
        this->make();
        this->loadWith({testMessage(u"m1"_s, 1)}, 1);
        auto send = this->send(u"  Dạ\n"_s);
        if (this->optimistic) {
            ASSERT_EQ(this->shown().size(), 2);
            EXPECT_EQ(this->shown().last(), localMessage(u"local-1"_s, u"Dạ"_s));
        } else {
            EXPECT_EQ(testIds(this->shown()), QStringList{u"m1"_s}) << "nothing before the service answers";
        }
        EXPECT_TRUE(this->model->sending()->isSending());
        if (c.meanwhile)
            c.meanwhile(*this);
        const int call = this->service->indexOf(u"send"_s);
        EXPECT_EQ(this->service->calls()[call].text, u"Dạ"_s);
        this->service->answer(call, stored(u"s9"_s));
        EXPECT_TRUE(await(std::move(send)));
        EXPECT_EQ(testIds(this->shown()), c.expected);
        EXPECT_FALSE(this->model->sending()->isSending());
    }
}

TYPED_TEST(ChatModelSending, BlankTextSendsNothingAndKeepsTheReply)
{
    this->model->setReplyingTo(testMessage(u"m1"_s, 1));
    EXPECT_FALSE(await(this->send(u" \n\t "_s)));
    EXPECT_TRUE(this->service->calls().isEmpty());
    EXPECT_TRUE(this->shown().isEmpty());
    EXPECT_EQ(this->model->replyingToId(), u"m1"_s);
}

// The reply bar closes at once in an optimistic chat, and only once the message is stored in a confirmed one;
// a failure shows and is reported once, and an optimistic chat keeps the failed text to send again.
TYPED_TEST(ChatModelSending, AFailedSendShowsAndItsReplyOrTextStays)
{
    this->loadWith({testMessage(u"m1"_s, 1)}, 1);
    QSignalSpy reply(this->model.get(), &ChatModelBase::replyingToChanged);
    this->model->setReplyingTo(testMessage(u"m1"_s, 1));
    fakes::ReportCapture reports;
    auto failing = this->send(u"Bánh xong rồi ạ"_s);
    EXPECT_EQ(this->service->calls().last().replyTo, u"m1"_s);
    EXPECT_EQ(this->model->replyingToId(), this->optimistic ? QString() : u"m1"_s);
    this->service->fail(this->next() - 1, std::runtime_error("Máy chủ bận"));
    EXPECT_FALSE(await(std::move(failing)));
    EXPECT_EQ(this->model->errorMessage(), u"Máy chủ bận"_s);
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_TRUE(reports.entries().first().extras.value(u"where"_s).endsWith(u".send"_s));
    EXPECT_FALSE(this->model->sending()->isSending());
    EXPECT_EQ(this->model->replyingToId(), this->optimistic ? QString() : u"m1"_s);
    if constexpr (TypeParam::optimistic) {
        const TestMessage failed = this->shown().last();
        EXPECT_TRUE(failed.failed);
        EXPECT_FALSE(failed.pending);
        EXPECT_EQ(failed.content, u"Bánh xong rồi ạ"_s);

        EXPECT_FALSE(await(this->model->resend(this->shown().first()))) << "not failed: nothing happens";
        auto resend = this->model->resend(failed);
        ASSERT_EQ(this->shown().size(), 2);
        EXPECT_EQ(this->shown().last(), localMessage(u"local-2"_s, failed.content));
        EXPECT_EQ(this->service->calls().last().replyTo, std::nullopt);
        this->service->answer(this->next() - 1, stored(u"s10"_s, failed.content));
        EXPECT_TRUE(await(std::move(resend)));
        EXPECT_EQ(testIds(this->shown()), (QStringList{u"m1"_s, u"s10"_s}));
    } else {
        EXPECT_EQ(testIds(this->shown()), QStringList{u"m1"_s});
        auto sending = this->send(u"Dạ"_s);
        this->service->answer(this->next() - 1, stored(u"s1"_s));
        EXPECT_TRUE(await(std::move(sending)));
        EXPECT_EQ(this->model->replyingToId(), QString());
    }
    EXPECT_EQ(reply.count(), 2);
}

// A send whose work is cancelled while the model stays ends without a word: the upload's share goes and an
// optimistic chat's local message ends failed, to be sent again; a confirmed chat showed nothing and shows nothing.
TYPED_TEST(ChatModelSending, ACancelledSendEndsFailedWithoutAWord)
{
    this->loadWith({testMessage(u"m1"_s, 1)}, 1);
    fakes::ReportCapture reports;
    bool ended = false;
    {
        CancelScope scope;
        scope.launch([&]() -> QCoro::Task<> {
            const auto end = qScopeGuard([&] { ended = true; });
            QCoro::Task<bool> sending = this->sendUpload();
            co_await std::move(sending);
        });
        ASSERT_EQ(this->service->count(u"upload"_s), 1);
        EXPECT_EQ(this->model->sending()->uploadProgress(), 0.0);
        scope.cancel();
        ASSERT_TRUE(spinUntil([&] { return ended; }));
    }
    EXPECT_TRUE(this->service->wasCancelled(this->service->indexOf(u"upload"_s)));
    EXPECT_FALSE(this->model->sending()->isSending());
    EXPECT_EQ(this->model->sending()->uploadProgress(), std::nullopt);
    EXPECT_FALSE(this->model->hasError());
    EXPECT_TRUE(reports.entries().isEmpty());
    if constexpr (TypeParam::optimistic) {
        ASSERT_EQ(testIds(this->shown()), (QStringList{u"m1"_s, u"local-1"_s}));
        EXPECT_TRUE(this->shown().last().failed);
        EXPECT_FALSE(this->shown().last().pending);
    } else {
        EXPECT_EQ(testIds(this->shown()), QStringList{u"m1"_s});
    }
}

// An optimistic chat sends on while an earlier send waits.
TYPED_TEST(ChatModelSending, AConfirmedChatSendsOneThingAtATime)
{
    auto first = this->sendUpload();
    auto second = this->send(u"Dạ"_s);
    EXPECT_EQ(this->service->count(u"send"_s), this->optimistic ? 1 : 0);
    if (!this->optimistic) {
        EXPECT_FALSE(await(std::move(second)));
    }
    this->service->fail(0, std::runtime_error("Hỏng"));
    EXPECT_FALSE(await(std::move(first)));
    EXPECT_EQ(this->model->sending()->isSending(), this->optimistic) << "the optimistic chat's second send still waits";
    EXPECT_FALSE(this->model->sending()->uploadProgress());
    EXPECT_EQ(testIds(this->shown()), this->optimistic ? (QStringList{u"local-1"_s, u"local-2"_s}) : QStringList{});
    if (this->optimistic) {
        this->service->answer(1, stored(u"s2"_s));
        EXPECT_TRUE(await(std::move(second)));
        EXPECT_FALSE(this->model->sending()->isSending());
    }
}

// Reports come from any thread and hop to the GUI thread; the share only moves forward, and a report after the
// send ended is dropped.
TYPED_TEST(ChatModelSending, AnUploadShowsItsShareForwardOnlyUntilTheSendEnds)
{
    QList<std::optional<double>> seen;
    QObject::connect(this->model->sending(), &SendProgress::uploadProgressChanged, this->model.get(),
                     [&] { seen.append(this->model->sending()->uploadProgress()); });
    auto send = this->sendUpload();
    EXPECT_EQ(this->model->sending()->uploadProgress(), 0.0);
    const ProgressHandler progress = this->service->calls()[0].progress;
    for (const double fraction : {0.2, 0.1, 0.5}) {
        std::thread([&progress, fraction] { progress(fraction); }).join();
        ASSERT_TRUE(spinUntil([&] { return this->model->sending()->uploadProgress() >= std::min(fraction, 0.2); }));
    }
    ASSERT_TRUE(spinUntil([&] { return this->model->sending()->uploadProgress() == 0.5; }));
    EXPECT_EQ(seen, (QList<std::optional<double>>{0.0, 0.2, 0.5}));
    this->service->answer(0, u"https://cdn/p.jpg"_s);
    EXPECT_EQ(this->service->calls()[1].text, u"https://cdn/p.jpg"_s);
    this->service->answer(1, stored(u"p1"_s));
    EXPECT_TRUE(await(std::move(send)));
    EXPECT_EQ(this->model->sending()->uploadProgress(), std::nullopt);
    EXPECT_FALSE(this->model->sending()->isSending());
    progress(0.9); // after the end: dropped
    QCoreApplication::processEvents();
    EXPECT_EQ(this->model->sending()->uploadProgress(), std::nullopt);
    EXPECT_EQ(testIds(this->shown()), QStringList{u"p1"_s});
}

TYPED_TEST(ChatModelSending, WhatTheUserStartedOutlivesTheModelWithoutTouchingIt)
{
    CancelScope outliving;
    this->model->setLauncher([&](std::function<QCoro::Task<>()> work) { outliving.launch(std::move(work)); });
    this->model->launcher()([model = this->model.get()]() -> QCoro::Task<> {
        QCoro::Task<bool> sending = model->sendText(u"Dạ"_s);
        co_await std::move(sending);
    });
    ASSERT_EQ(this->service->count(u"send"_s), 1);
    this->tester.reset();
    this->model.reset();
    this->service->answer(0, stored(u"s9"_s)); // the send still completes, touching nothing
    QCoreApplication::processEvents();
    EXPECT_FALSE(this->service->wasCancelled(0));
}

// Only what the service stored counts against its total, and a failed local message survives a load.
TYPED_TEST(ChatModelSending, AFailedLocalMessageSurvivesLoadsAndCountsForNothing)
{
    if constexpr (TypeParam::optimistic) {
        this->loadWith(testRun(41, 80), 81);
        auto send = this->send(u"Dạ"_s);
        this->service->fail(this->next() - 1, std::runtime_error("Mất mạng"));
        await(std::move(send));
        auto older = this->model->loadOlder();
        this->service->answer(this->next() - 1, testPage(testRun(1, 40), 81));
        await(std::move(older));
        EXPECT_EQ(this->shown().size(), 81);
        EXPECT_TRUE(this->model->hasOlder()) << "80 of 81 stored messages are shown";

        this->loadWith(testRun(1, 3), 3);
        EXPECT_EQ(testIds(this->shown()), (QStringList{u"m1"_s, u"m2"_s, u"m3"_s, u"local-1"_s}));
        EXPECT_TRUE(this->shown().last().failed);
    } else {
        GTEST_SKIP() << "a confirmed chat shows nothing of its own";
    }
}

template <class Chat> class ChatModelEdits : public ChatModelTest<Chat> {};
TYPED_TEST_SUITE(ChatModelEdits, BothChats, ChatNames);

// An optimistic chat toggles at once and rolls back a failure; a confirmed one shows the service's answer
// only; overlapping answers each land, the last wins, and a failure arriving last rolls back to what it saw.
TYPED_TEST(ChatModelEdits, AReactionLandsAtOnceOrFromTheAnswer)
{
    TestMessage m1 = testMessage(u"m1"_s, 1);
    m1.reactions = {u"👍"_s};
    this->loadWith({m1, testMessage(u"m2"_s, 2)}, 2);
    const int keptOnLoad = *this->model->chat().kept;
    const QStringList before = m1.reactions;
    const QStringList toggled = {u"👍"_s, u"❤️"_s};

    auto failing = this->model->react(m1, u"❤️"_s);
    EXPECT_EQ(this->shown()[0].reactions, this->optimistic ? toggled : before);
    this->service->fail(this->next() - 1, std::runtime_error("Hỏng"));
    await(std::move(failing));
    EXPECT_EQ(this->shown()[0].reactions, before) << "rolled back, or never changed";
    EXPECT_EQ(this->model->errorMessage(), u"Hỏng"_s);

    auto first = this->model->react(m1, u"❤️"_s);
    auto second = this->model->react(m1, u"😂"_s);
    const int last = this->next() - 1;
    this->service->answer(last, QStringList{u"😂"_s});
    this->service->answer(last - 1, QStringList{u"❤️"_s});
    await(std::move(second));
    await(std::move(first));
    EXPECT_EQ(this->shown()[0].reactions, QStringList{u"❤️"_s}) << "the last answer wins";
    EXPECT_EQ(*this->model->chat().kept, keptOnLoad + 2) << "each answer kept";

    const QStringList seen = this->shown()[0].reactions;
    auto failingLast = this->model->react(this->shown()[0], u"👍"_s);
    auto answered = this->model->react(this->shown()[0], u"😂"_s);
    this->service->answer(this->next() - 1, QStringList{u"😂"_s});
    await(std::move(answered));
    this->service->fail(this->next() - 2, std::runtime_error("Hỏng"));
    await(std::move(failingLast));
    EXPECT_EQ(this->shown()[0].reactions, this->optimistic ? seen : QStringList{u"😂"_s})
        << "its own copy from before, or the answer that came";
}

// What the chat says takes no reaction (a message on its way, a deleted one) asks the service nothing.
TYPED_TEST(ChatModelEdits, AMessageThatTakesNoReactionAsksNothing)
{
    TestMessage pending = testMessage(u"m1"_s, 1);
    pending.pending = true;
    TestMessage deleted = testMessage(u"m2"_s, 2);
    deleted.deleted = true;
    this->loadWith({pending, deleted}, 2);
    const int calls = this->next();
    for (const TestMessage& m : {pending, deleted})
        await(this->model->react(m, u"❤️"_s));
    EXPECT_EQ(this->next(), calls);
    EXPECT_EQ(this->shown(), (QList<TestMessage>{pending, deleted})) << "nor shows anything";
}

// An optimistic chat removes a deleted message (a local one without asking); a confirmed one marks it deleted
// in its place. Either only once the service confirmed: a refusal shows.
TYPED_TEST(ChatModelEdits, DeletionRemovesOrMarksOnceTheServiceConfirms)
{
    this->loadWith(testRun(1, 3), 3);
    auto failing = this->model->deleteMessage(this->shown()[1]);
    this->service->fail(this->next() - 1, std::runtime_error("Hỏng"));
    await(std::move(failing));
    EXPECT_EQ(this->shown(), testRun(1, 3)) << "neither removed nor marked";
    EXPECT_EQ(this->model->errorMessage(), u"Hỏng"_s);

    auto deleting = this->model->deleteMessage(this->shown()[1]);
    this->service->answer(this->next() - 1);
    await(std::move(deleting));
    if (this->optimistic) {
        EXPECT_EQ(testIds(this->shown()), (QStringList{u"m1"_s, u"m3"_s}));
        const int calls = this->next();
        auto send = this->model->sendText(u"Dạ"_s);
        await(this->model->deleteMessage(this->shown().last()));
        EXPECT_EQ(this->next(), calls + 1) << "a local message goes without asking";
        EXPECT_EQ(testIds(this->shown()), (QStringList{u"m1"_s, u"m3"_s}));
        this->service->fail(calls, std::runtime_error("Hỏng"));
        await(std::move(send));
    } else {
        EXPECT_EQ(testIds(this->shown()), testIds(testRun(1, 3)));
        EXPECT_TRUE(this->shown()[1].deleted);
        EXPECT_EQ(this->shown()[1].content, QString());
    }
}

// A refresh or a load asked for before the member's own change landed brings a page that cannot know of it:
// the sent message stays, a reaction keeps what it showed and a deleted message stays deleted. A page asked
// for after the change counts again.
TYPED_TEST(ChatModelEdits, APageAskedForBeforeTheMembersChangeDoesNotUndoIt)
{
    using Test = ChatModelEdits<TypeParam>;
    const struct {
        const char* name;
        std::function<void(Test&)> change; // answered before the page
        std::function<void(const QList<TestMessage>&)> check;
    } cases[] = {
        {"a send",
         [](Test& t) {
             auto send = t.model->sendText(u"Dạ"_s);
             t.service->answer(t.service->indexOf(u"send"_s), stored(u"s9"_s));
             EXPECT_TRUE(await(std::move(send)));
         },
         [](const QList<TestMessage>& shown) { EXPECT_EQ(testIds(shown), (QStringList{u"m1"_s, u"m2"_s, u"s9"_s})); }},
        {"a reaction",
         [](Test& t) {
             auto react = t.model->react(t.shown()[0], u"❤️"_s);
             t.service->answer(t.next() - 1, QStringList{u"❤️"_s});
             await(std::move(react));
         },
         [](const QList<TestMessage>& shown) {
             ASSERT_EQ(shown.size(), 2);
             EXPECT_EQ(shown[0].reactions, QStringList{u"❤️"_s});
         }},
        {"a deletion",
         [](Test& t) {
             auto deleting = t.model->deleteMessage(t.shown()[1]);
             t.service->answer(t.next() - 1);
             await(std::move(deleting));
         },
         [](const QList<TestMessage>& shown) {
             if (TypeParam::optimistic) {
                 EXPECT_EQ(testIds(shown), QStringList{u"m1"_s});
             } else {
                 ASSERT_EQ(shown.size(), 2);
                 EXPECT_TRUE(shown[1].deleted);
             }
         }},
    };
    for (const bool load : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (load ? " during a load" : " during a refresh"));
            this->make();
            this->loadWith(testRun(1, 2), 2);
            auto stale = load ? this->model->load() : this->model->refresh();
            const int asked = this->next() - 1;
            c.change(*this);
            this->service->answer(asked, testPage(testRun(1, 2), 2));
            await(std::move(stale));
            c.check(this->shown());

            TestMessage m1 = testMessage(u"m1"_s, 1);
            m1.reactions = {u"😂"_s};
            auto fresh = load ? this->model->load() : this->model->refresh();
            this->service->answer(this->next() - 1, testPage({m1}, 1));
            await(std::move(fresh));
            EXPECT_EQ(this->shown(), QList<TestMessage>{m1});
        }
    }
}

// The screen's entry points find their message by id, and what they started runs on after the model is gone.
TYPED_TEST(ChatModelEdits, TheScreensEntryPointsFindTheMessageAndOutliveTheModel)
{
    this->loadWith(testRun(1, 2), 2);
    this->model->setReplyingTo(this->shown()[0]);
    this->model->cancelReply();
    EXPECT_EQ(this->model->replyingToId(), QString());
    EXPECT_FALSE(this->model->replyingTo());

    CancelScope outliving;
    this->model->setLauncher([&](std::function<QCoro::Task<>()> work) { outliving.launch(std::move(work)); });
    const int calls = this->next();
    this->model->startReact(u"nowhere"_s, u"❤️"_s);
    this->model->startDelete(u"nowhere"_s);
    EXPECT_EQ(this->next(), calls) << "no such message: nothing asked";
    this->model->startReact(u"m1"_s, u"❤️"_s);
    this->model->startDelete(u"m2"_s);
    ASSERT_EQ(this->next(), calls + 2);
    EXPECT_EQ(this->service->calls()[calls].emoji, u"❤️"_s);
    EXPECT_EQ(this->service->calls()[calls].messageId, u"m1"_s);
    EXPECT_EQ(this->service->calls()[calls + 1].operation, u"remove"_s);
    EXPECT_EQ(this->service->calls()[calls + 1].messageId, u"m2"_s);
    this->tester.reset();
    this->model.reset();
    this->service->answer(calls, QStringList{u"❤️"_s});
    this->service->answer(calls + 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(this->service->wasCancelled(calls));
    EXPECT_FALSE(this->service->wasCancelled(calls + 1));
}

} // namespace
