#pragma once

// A small chat on the kit alone, for the kit's own tests: its messages, its in-memory service and a backend
// over it, run under each chat's policy: the customer chat's (optimistic: local messages shown at once, pages
// counted, a list in order) and the internal chat's (confirmed: nothing shown before the service answers,
// pages by cursor).

#include "api/apitypes.h"
#include "chat/chatmodel.h"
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

// The test chat's backend, shaped as the chat whose policy it runs under.
class TestBackend final : public ChatBackend<TestMessage> {
public:
    static constexpr int pageSize = 40;

    TestBackend(std::shared_ptr<MemoryTestChat> service, bool optimistic)
        : service(std::move(service)), optimistic(optimistic)
    {
    }

    // An optimistic chat's service counts its messages; a confirmed one's says whether older ones exist.
    QCoro::Task<Page> page(QString cursor, int number) const override
    {
        QCoro::Task<TestPage> fetch = service->messages(std::move(cursor), number);
        TestPage page = co_await std::move(fetch);
        if (optimistic)
            page.hasOlder = false;
        else
            page.total.reset();
        co_return page;
    }
    QCoro::Task<TestMessage> sendText(QString text, std::optional<QString> replyTo, QList<QString>) const override
    {
        return service->send(std::move(text), std::move(replyTo));
    }
    // Reactions: a list of emoji; an optimistic chat toggles one at once.
    QCoro::Task<QStringList> react(QString id, QString emoji) const override
    {
        return service->react(std::move(id), std::move(emoji));
    }
    QCoro::Task<> deleteMessage(QString id) const override { return service->remove(std::move(id)); }
    QCoro::Task<> markRead() const override { co_return; }

    bool wholeChat(const Page& page) const override
    {
        return optimistic && (page.messages.size() < pageSize || page.messages.size() >= page.total.value_or(0));
    }
    bool isLocal(const TestMessage& m) const override { return optimistic && m.id.startsWith(QStringLiteral("local-")); }
    // Sending: an optimistic chat's local messages are "local-<n>", made at minute 1000.
    TestMessage localText(const QString& text, const std::optional<TestMessage>&) const override
    {
        TestMessage local = testMessage(QStringLiteral("local-%1").arg(++*localsMade), 1000);
        local.content = text;
        local.pending = true;
        return local;
    }
    std::optional<QString> resendable(const TestMessage& m) const override
    {
        return m.failed ? std::optional(m.content) : std::nullopt;
    }
    void markFailed(TestMessage& m) const override
    {
        m.pending = false;
        m.failed = true;
    }
    bool takesReaction(const TestMessage& m) const override { return !m.pending && !isLocal(m) && !m.deleted; }
    void toggleReaction(TestMessage& m, const QString& emoji) const override
    {
        if (!m.reactions.removeOne(emoji))
            m.reactions.append(emoji);
    }
    // Deletion: an optimistic chat removes, a confirmed one marks in place.
    void markDeleted(TestMessage& m) const override
    {
        m.deleted = true;
        m.content.clear();
    }
    void keep(const QList<TestMessage>&) const override { ++*kept; }

    std::shared_ptr<MemoryTestChat> service;
    bool optimistic;
    std::shared_ptr<int> localsMade = std::make_shared<int>(0);
    std::shared_ptr<int> kept = std::make_shared<int>(0);
};

// The two chats' policies, as the kit's tests run under them.
struct OptimisticChat {
    static constexpr const ChatPolicy& policy = customerChatPolicy;
    static constexpr bool optimistic = policy.optimistic;
};
struct ConfirmedChat {
    static constexpr const ChatPolicy& policy = internalChatPolicy;
    static constexpr bool optimistic = policy.optimistic;
};

template <class Chat> class TestChatModel final : public ChatModel<TestMessage, TestMessages> {
public:
    explicit TestChatModel(std::shared_ptr<MemoryTestChat> service)
        : ChatModel(Chat::policy, std::make_shared<TestBackend>(std::move(service), Chat::optimistic), nullptr)
    {
    }
    ~TestChatModel() override { endWork(); }

    // The kit's own reads, without what a chat adds to them (marking read, the detail).
    QCoro::Task<> load() override
    {
        const std::optional<Page> page = co_await loadPage();
        Q_UNUSED(page);
    }
    QCoro::Task<> refresh() override
    {
        const std::optional<Refreshed> refreshed = co_await refreshPage();
        Q_UNUSED(refreshed);
    }
    QCoro::Task<> sendPhotos(QList<std::optional<QByteArray>>, qint64) override { co_return; }
    QString replyTitle() const override { return {}; }
    QString replyPreview() const override { return {}; }

    const TestBackend& chat() const { return static_cast<const TestBackend&>(*backend()); }
};

// Messages "m<first>" … "m<last>", one a minute, oldest first.
inline QList<TestMessage> testRun(int first, int last)
{
    QList<TestMessage> out;
    for (int i = first; i <= last; ++i)
        out.append(testMessage(QStringLiteral("m%1").arg(i), i));
    return out;
}

// A page of both kinds at once: the test backend keeps what each chat's service would send.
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
// both chats' policies.
template <class Chat> class ChatModelTest : public ::testing::Test {
public:
    static constexpr bool optimistic = Chat::optimistic;

    // A new model over a new service.
    void make()
    {
        tester.reset();
        model.reset();
        service = std::make_shared<MemoryTestChat>();
        model = std::make_unique<TestChatModel<Chat>>(service);
        tester = std::make_unique<QAbstractItemModelTester>(&model->list(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void SetUp() override { make(); }

    int next() const { return int(service->calls().size()); }
    const QList<TestMessage>& shown() const { return model->messages(); }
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
