/*
 * Common ground for the chat tests: builders for records with fixed, predictable values, and a
 * fixture that runs a chat model against an in-memory service. Times are counted in minutes from
 * one fixed instant, so order and equality do not depend on the clock. The fixture builds a new
 * model for each test, watches its message list with an item-model tester and signal spies, and
 * fails the test if the list was ever reset. Calls wait in the service until a test answers them
 * by index.
 */
#pragma once

#include "api/apierror.h"
#include "fakes/memoryinternalchatservice.h"
#include "fakes/memorylistcache.h"
#include "fakes/reportcapture.h"
#include "internalchat/internalchatlistviewmodel.h"
#include "internalchat/internalchatviewmodel.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace marovelle::testing {

inline QDateTime minute(int m)
{
    // Widened before multiplying, so that a large minute number cannot overflow int. minute(1) is
    // 1714550460 seconds since the epoch.
    return QDateTime::fromSecsSinceEpoch(1714550400, Qt::UTC).addSecs(qint64(m) * 60);
}

// The id is part of the content, so messages with different ids also differ in text.
inline InternalMessage message(const QString& id, int atMinute, const QString& sender = QStringLiteral("u-an"),
                               const QString& type = QStringLiteral("text"))
{
    InternalMessage m;
    m.id = id;
    m.chatId = QStringLiteral("c-1");
    m.senderId = sender;
    m.type = type;
    m.content = QStringLiteral("nội dung ") + id;
    m.createdAt = minute(atMinute);
    return m;
}

// Messages "m<first>" … "m<last>", one a minute, oldest first.
inline QList<InternalMessage> run(int first, int last, const QString& sender = QStringLiteral("u-an"))
{
    // run(1, 3) gives m1, m2 and m3 at minutes 1, 2 and 3. If first is greater than last, the list
    // is empty.
    QList<InternalMessage> out;
    for (int i = first; i <= last; ++i)
        out.append(message(QStringLiteral("m%1").arg(i), i, sender));
    return out;
}

inline InternalMessagesPage pageOf(QList<InternalMessage> messages, bool hasMore,
                                   QMap<QString, ChatUser> users = {})
{
    return InternalMessagesPage{std::move(messages), hasMore, std::move(users)};
}

inline QStringList idsOf(const QList<InternalMessage>& messages)
{
    QStringList ids;
    for (const InternalMessage& m : messages)
        ids.append(m.id);
    return ids;
}

// Count and muted flag are absent unless given, which is not the same as 0 and false: tests use
// this to cover rows that lack them.
inline InternalChatSummary chatRow(const QString& id, std::optional<int> unread = std::nullopt,
                                   std::optional<bool> muted = std::nullopt)
{
    InternalChatSummary row;
    row.id = id;
    row.type = QStringLiteral("group");
    row.name = QStringLiteral("Nhóm ") + id;
    row.unreadCount = unread;
    row.muted = muted;
    return row;
}

inline InternalChatMember member(const QString& id, const QString& name, std::optional<QString> email = {},
                                 const QString& role = QStringLiteral("member"))
{
    return InternalChatMember{id, role, name, std::move(email), std::nullopt};
}

// The role is admin by default, so a test about ordinary members has to change it.
inline InternalChatDetail chatDetail(QList<InternalChatMember> members = {})
{
    InternalChatDetail detail;
    detail.id = QStringLiteral("c-1");
    detail.type = QStringLiteral("group");
    detail.name = QStringLiteral("Cả tiệm");
    detail.myRole = QStringLiteral("admin");
    detail.members = std::move(members);
    return detail;
}

// Every signal of a list model that changes rows; resets are counted apart (they must never happen).
struct RowSignals {
    explicit RowSignals(QAbstractItemModel* model)
        : inserted(model, &QAbstractItemModel::rowsInserted), removed(model, &QAbstractItemModel::rowsRemoved),
          moved(model, &QAbstractItemModel::rowsMoved), changed(model, &QAbstractItemModel::dataChanged),
          resets(model, &QAbstractItemModel::modelReset), layouts(model, &QAbstractItemModel::layoutChanged)
    {
    }
    // Includes resets and layout changes, so a total of zero means that none of the watched
    // signals was sent.
    int total() const
    {
        return int(inserted.count() + removed.count() + moved.count() + changed.count() + resets.count()
                   + layouts.count());
    }
    // Initialised in this order, which the constructor's list follows. The spies count from their
    // creation on.
    QSignalSpy inserted, removed, moved, changed, resets, layouts;
};

// The chat model of "c-1" for "u-me" over the in-memory service, with the item-model tester attached.
class ChatModelTest : public ::testing::Test {
public:
    void make(InternalChatSummary row = chatRow(QStringLiteral("c-1")))
    {
        // The spies and the tester watch the current model's list, so they go before the model is
        // replaced.
        rows.reset();
        tester.reset();
        model = std::make_unique<InternalChatViewModel>(std::move(row), service, QStringLiteral("u-me"));
        tester = std::make_unique<QAbstractItemModelTester>(model->messageModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Attached last, so that signals sent while the model is being built are not counted.
        rows = std::make_unique<RowSignals>(model->messageModel());
    }
    void SetUp() override { make(); }
    void TearDown() override
    {
        // Checks only the spies of the latest model: a second make() in a test discards the counts
        // of the first.
        if (rows) {
            EXPECT_EQ(rows->resets.count(), 0) << "lists change row by row, never by a reset";
        }
    }

    // The index the next call will have.
    int next() const { return int(service->calls().size()); }
    // Answers every read mark at once, so that only the calls under test wait.
    void answerReadMarks()
    {
        // Runs with the index of a new call and leaves the other operations waiting. It stays
        // installed, so later read marks in the same test are answered too.
        service->responder = [](fakes::MemoryInternalChatService& s, int index) {
            if (s.calls()[index].operation == QStringLiteral("markInternalChatRead"))
                s.answer(index);
        };
    }
    // Loads a newest page (and no detail) so the model holds `messages`.
    void loadWith(const QList<InternalMessage>& messages, bool hasMore = false)
    {
        answerReadMarks();
        auto load = model->load();
        // Count minus one asks for the latest call of that name, so this also works when the model
        // has loaded before.
        const int detail = service->indexOf(QStringLiteral("internalChatDetail"), service->count(QStringLiteral("internalChatDetail")) - 1);
        const int page = service->indexOf(QStringLiteral("internalMessages"), service->count(QStringLiteral("internalMessages")) - 1);
        service->answer(page, pageOf(messages, hasMore));
        // The detail is failed rather than left open, because the load can be awaited only when
        // both of its calls have ended.
        service->fail(detail, APIError(500, QStringLiteral("Hỏng")));
        await(std::move(load));
    }

    // Members are destroyed in reverse order, so the spies and the tester go before the model they
    // watch, and the model before this reference to the service.
    std::shared_ptr<fakes::MemoryInternalChatService> service = std::make_shared<fakes::MemoryInternalChatService>();
    std::unique_ptr<InternalChatViewModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<RowSignals> rows;
};

} // namespace marovelle::testing
