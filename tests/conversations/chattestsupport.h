#pragma once

#include "api/apierror.h"
#include "conversations/chatviewmodel.h"
#include "conversations/conversationstate.h"
#include "fakes/memorychatservice.h"
#include "fakes/memorylistcache.h"
#include "foundation/clock.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace marovelle::testing {

inline QDateTime minute(int m)
{
    return QDateTime::fromSecsSinceEpoch(1714550400, Qt::UTC).addSecs(qint64(m) * 60);
}

inline Message message(const QString& id, int atMinute, SenderType sender = SenderType::Contact)
{
    Message m;
    m.id = id;
    m.conversationId = QStringLiteral("c-1");
    m.senderType = sender;
    m.content = QStringLiteral("nội dung ") + id;
    m.createdAt = minute(atMinute);
    return m;
}

// Confirmed messages "m<first>" … "m<last>", one a minute, oldest first.
inline QList<Message> run(int first, int last, SenderType sender = SenderType::Contact)
{
    QList<Message> out;
    for (int i = first; i <= last; ++i)
        out.append(message(QStringLiteral("m%1").arg(i), i, sender));
    return out;
}

// A page as the service sends it: newest first.
inline Paged<Message> pageOf(QList<Message> oldestFirst, int total)
{
    std::reverse(oldestFirst.begin(), oldestFirst.end());
    const int count = int(oldestFirst.size());
    return Paged<Message>{std::move(oldestFirst), total, 1, count};
}

inline QStringList idsOf(const QList<Message>& messages)
{
    QStringList ids;
    for (const Message& m : messages)
        ids.append(m.id);
    return ids;
}

inline Conversation conversationRecord(const QString& id = QStringLiteral("c-1"))
{
    Conversation c;
    c.id = id;
    c.contactName = QStringLiteral("Trần Thị Hoa");
    c.unreadCount = 3;
    return c;
}

// A chat model over the in-memory service and cache, with the item-model tester attached from the start, and
// its conversation beside it, told of the read marking as the screen's controller tells it.
class ChatModelTest : public ::testing::Test {
public:
    void make(Conversation conversation = conversationRecord())
    {
        model = std::make_unique<ChatViewModel>(conversation, service, &cache);
        model->setClock(clock);
        state = std::make_shared<ConversationState>(std::move(conversation), service, model->work());
        QObject::connect(model.get(), &ChatViewModel::markedRead, state.get(), &ConversationState::markRead);
        tester = std::make_unique<QAbstractItemModelTester>(model->messageModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        resets = std::make_unique<QSignalSpy>(model->messageModel(), &QAbstractItemModel::modelReset);
    }

    // Starts the model from this list in the cache.
    void makeFrom(const QList<Message>& cached, Conversation conversation = conversationRecord())
    {
        cache.save(cached, ChatViewModel::cacheKey(conversation.id));
        make(std::move(conversation));
    }

    QList<Message> cached() const
    {
        return cache.load<QList<Message>>(ChatViewModel::cacheKey(QStringLiteral("c-1"))).value_or(QList<Message>{});
    }
    int cacheWrites() const { return cache.saves(ChatViewModel::cacheKey(QStringLiteral("c-1"))); }

    // Answers every read marking at once, so that only the calls under test wait.
    void answerReadMarking()
    {
        service->responder = [](fakes::MemoryChatService& s, int index) {
            if (s.calls()[index].operation == QStringLiteral("markRead"))
                s.answer(index);
        };
    }

    std::shared_ptr<fakes::MemoryChatService> service = std::make_shared<fakes::MemoryChatService>();
    mutable fakes::MemoryListCache cache;
    ManualClock clock{minute(1000)};
    std::unique_ptr<ChatViewModel> model;
    std::shared_ptr<ConversationState> state;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<QSignalSpy> resets;

    void TearDown() override
    {
        if (resets) {
            EXPECT_EQ(resets->count(), 0) << "lists change row by row, never by a reset";
        }
    }
};

} // namespace marovelle::testing
