#pragma once

// A small chat on the kit alone, for the kit's own tests: its messages, its in-memory service and two
// traits, one optimistic (local messages shown at once, pages counted, a list in order, as the customer chat)
// and one confirmed (nothing shown before the service answers, pages by cursor, as the internal chat).

#include "api/apitypes.h"
#include "chat/chatflow.h"
#include "fakes/heldcalls.h"
#include "foundation/recordlistmodel.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace marovelle::testing {

struct TestMessage {
    QString id;
    QDateTime createdAt;
    QString content;
    bool pending = false;
    bool failed = false;
    bool deleted = false;
    QStringList reactions;

    bool operator==(const TestMessage&) const = default;
};

class TestMessages final : public RecordListModel<TestMessage> {
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        return index.isValid() && role == Qt::DisplayRole ? QVariant(rows()[index.row()].id) : QVariant();
    }

protected:
    QString keyOf(const TestMessage& message) const override { return message.id; }
};

using TestPage = ChatPage<TestMessage>;

struct TestCall {
    QString operation;
    QString cursor;
    int page = 0;
    QString text;
    std::optional<QString> replyTo;
    QString messageId;
    QString emoji;
    ProgressHandler progress;
};

// The test chat's service: each call held until the test answers it.
class MemoryTestChat : public fakes::HeldCalls<MemoryTestChat, TestCall> {
    static TestCall named(QString operation)
    {
        TestCall call;
        call.operation = std::move(operation);
        return call;
    }

public:
    QCoro::Task<TestPage> messages(QString cursor, int page)
    {
        TestCall call = named(QStringLiteral("messages"));
        call.cursor = std::move(cursor);
        call.page = page;
        co_return co_await ask<TestPage>(std::move(call));
    }
    QCoro::Task<TestMessage> send(QString text, std::optional<QString> replyTo)
    {
        TestCall call = named(QStringLiteral("send"));
        call.text = std::move(text);
        call.replyTo = std::move(replyTo);
        co_return co_await ask<TestMessage>(std::move(call));
    }
    QCoro::Task<QStringList> react(QString messageId, QString emoji)
    {
        TestCall call = named(QStringLiteral("react"));
        call.messageId = std::move(messageId);
        call.emoji = std::move(emoji);
        co_return co_await ask<QStringList>(std::move(call));
    }
    QCoro::Task<> remove(QString messageId)
    {
        TestCall call = named(QStringLiteral("remove"));
        call.messageId = std::move(messageId);
        co_await wait(std::move(call));
    }
    QCoro::Task<QString> upload(ProgressHandler progress)
    {
        TestCall call = named(QStringLiteral("upload"));
        call.progress = std::move(progress);
        co_return co_await ask<QString>(std::move(call));
    }
};

inline QDateTime testMinute(int m)
{
    return QDateTime::fromSecsSinceEpoch(1714550400, Qt::UTC).addSecs(qint64(m) * 60);
}

inline TestMessage testMessage(const QString& id, int atMinute)
{
    TestMessage m;
    m.id = id;
    m.createdAt = testMinute(atMinute);
    m.content = QStringLiteral("nội dung ") + id;
    return m;
}

template <bool Optimistic> struct TestChat {
    using Message = TestMessage;
    using List = TestMessages;
    using Page = TestPage;
    static constexpr bool optimistic = Optimistic;
    static constexpr bool listInOrder = Optimistic;
    static constexpr bool olderFailureShown = Optimistic;
    static constexpr int pageSize = 40;
    static bool isLocal(const TestMessage& m) { return Optimistic && m.id.startsWith(QStringLiteral("local-")); }
    static bool wholeChat(const Page& page)
    {
        return Optimistic && (page.messages.size() < pageSize || page.messages.size() >= page.total.value_or(0));
    }
    // An optimistic chat's service counts its messages; a confirmed one's says whether older ones exist.
    QCoro::Task<Page> older(QString cursor, int pageNumber) const
    {
        QCoro::Task<TestPage> fetch = service->messages(std::move(cursor), pageNumber);
        TestPage page = co_await std::move(fetch);
        if (Optimistic)
            page.hasOlder = false;
        else
            page.total.reset();
        co_return page;
    }
    void took(const Page&) { ++*pagesTaken; }

    // Sending: an optimistic chat's local messages are "local-<n>", made at minute 1000.
    QCoro::Task<TestMessage> sendText(QString text, std::optional<QString> replyTo, QList<QString>) const
    {
        return service->send(std::move(text), std::move(replyTo));
    }
    TestMessage localText(const QString& text, const std::optional<TestMessage>&) const
    {
        TestMessage local = testMessage(QStringLiteral("local-%1").arg(++*localsMade), 1000);
        local.content = text;
        local.pending = true;
        return local;
    }
    static std::optional<QString> resendable(const TestMessage& m)
    {
        return m.failed ? std::optional(m.content) : std::nullopt;
    }
    static void markFailed(TestMessage& m)
    {
        m.pending = false;
        m.failed = true;
    }

    // Reactions: a list of emoji; an optimistic chat toggles one at once.
    using Reacted = QStringList;
    static constexpr bool reactsAtOnce = Optimistic;
    static bool takesReaction(const TestMessage& m) { return !m.pending && !isLocal(m) && !m.deleted; }
    static void toggle(TestMessage& m, const QString& emoji)
    {
        if (!m.reactions.removeOne(emoji))
            m.reactions.append(emoji);
    }
    static Reacted reactionsOf(const TestMessage& m) { return m.reactions; }
    static void applyReaction(TestMessage& m, const Reacted& reactions) { m.reactions = reactions; }
    QCoro::Task<Reacted> react(QString id, QString emoji) const { return service->react(std::move(id), std::move(emoji)); }
    void reacted(const Reacted&) const { ++*answersHeard; }

    // Deletion: an optimistic chat removes, a confirmed one marks in place.
    static constexpr bool keepsDeleted = !Optimistic;
    QCoro::Task<> deleteMessage(QString id) const { return service->remove(std::move(id)); }
    static void markDeleted(TestMessage& m)
    {
        m.deleted = true;
        m.content.clear();
    }

    std::shared_ptr<MemoryTestChat> service;
    std::shared_ptr<int> pagesTaken = std::make_shared<int>(0);
    std::shared_ptr<int> localsMade = std::make_shared<int>(0);
    std::shared_ptr<int> answersHeard = std::make_shared<int>(0);
};
using OptimisticChat = TestChat<true>;
using ConfirmedChat = TestChat<false>;

template <class Chat> class TestChatModel final : public ChatModelBase {
public:
    explicit TestChatModel(std::shared_ptr<MemoryTestChat> service) : flow(*this, Chat{std::move(service)}) {}
    ~TestChatModel() override { endWork(); }

    QCoro::Task<> load() override
    {
        const std::optional<TestPage> page = co_await flow.load();
        Q_UNUSED(page);
    }
    QCoro::Task<> refresh() override
    {
        const auto refreshed = co_await flow.refresh();
        Q_UNUSED(refreshed);
    }

    ChatFlow<Chat> flow;
};


// Messages "m<first>" … "m<last>", one a minute, oldest first.
inline QList<TestMessage> testRun(int first, int last)
{
    QList<TestMessage> out;
    for (int i = first; i <= last; ++i)
        out.append(testMessage(QStringLiteral("m%1").arg(i), i));
    return out;
}

// A page of both kinds at once: each chat's traits keep what their service would send.
inline TestPage testPage(QList<TestMessage> messages, int total)
{
    const qsizetype count = messages.size();
    return TestPage{std::move(messages), count < total, total};
}

inline QStringList testIds(const QList<TestMessage>& messages)
{
    QStringList ids;
    for (const TestMessage& m : messages)
        ids.append(m.id);
    return ids;
}

// The test chat over the held service, with the item-model tester attached; every kit test runs under
// both traits.
template <class Chat> class ChatFlowTest : public ::testing::Test {
public:
    static constexpr bool optimistic = Chat::optimistic;

    // A new model over a new service.
    void make()
    {
        tester.reset();
        model.reset();
        service = std::make_shared<MemoryTestChat>();
        model = std::make_unique<TestChatModel<Chat>>(service);
        tester = std::make_unique<QAbstractItemModelTester>(&model->flow.list(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void SetUp() override { make(); }

    int next() const { return int(service->calls().size()); }
    const QList<TestMessage>& shown() const { return model->flow.messages(); }
    // A first load of exactly these messages, `total` of them at the service.
    void loadWith(const QList<TestMessage>& messages, int total)
    {
        auto load = model->load();
        service->answer(next() - 1, testPage(messages, total));
        await(std::move(load));
    }

    std::shared_ptr<MemoryTestChat> service = std::make_shared<MemoryTestChat>();
    std::unique_ptr<TestChatModel<Chat>> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

using BothChats = ::testing::Types<OptimisticChat, ConfirmedChat>;

class ChatNames {
public:
    template <class Chat> static std::string GetName(int) { return Chat::optimistic ? "Optimistic" : "Confirmed"; }
};

} // namespace marovelle::testing
