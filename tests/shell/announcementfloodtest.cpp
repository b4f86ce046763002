// A flood of announcements through the real gateway client and hub, into the open chats' refresh loops and the
// desktop notifications of a signed-in session while the window is not in front.
#include "fakes/conversationreplies.h"
#include "fakes/fakegateway.h"
#include "realtime/realtimehub.h"
#include "realtime/refreshloop.h"
#include "session/sessionflowfixture.h"
#include "shell/announcementnotifier.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <map>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using marovelle::fakes::FakeGateway;
using marovelle::fakes::FakeReply;

namespace {

class AnnouncementFloodTest : public SessionFlowTest {
protected:
    void SetUp() override
    {
        SessionFlowTest::SetUp();
        fakes::ConversationReplies::install(service);
        ASSERT_TRUE(gateway.start());
        const QJsonObject im{{u"userID"_s, fakes::CoreReplies::userId()},
                             {u"token"_s, fakes::CoreReplies::realtimeToken()},
                             {u"wsAddr"_s, gateway.address()},
                             {u"platformID"_s, 5}};
        service.on("GET", u"/api/auth/im"_s, FakeReply::json(QJsonDocument(QJsonObject{{u"im"_s, im}}).toJson()));
    }

    void TearDown() override
    {
        // Cancelled work winds down from the event loop: let it while the hub and the notifier still exist.
        work.reset();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        notifier.reset();
        hub.reset();
        SessionFlowTest::TearDown();
    }

    // Signed in, the window not in front, the hub connected and one open chat's loop per conversation asleep.
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(signIn());
        const QString workspace = fakes::CoreReplies::ownedWorkspaceId();
        hub = std::make_unique<RealtimeHub>(clock);
        hub->use(workspace);
        notifier = std::make_unique<AnnouncementNotifier>(*session, workspace, false);
        notifier->setWindowActive(false);
        hub->setAnnouncementHandler([this](const RealtimeEvent& event) { notifier->announce(event); });
        work->launch([this] { return hub->run(&session->api()); });
        work->launch([this] { return notifier->run(); });
        ASSERT_TRUE(spinUntil([&] { return hub->connected(); }));
        for (const QString& conversation : conversations) {
            work->launch([this, conversation]() -> QCoro::Task<> {
                const RefreshPeriods periods{30s, 8s};
                const QList<RealtimeTopic> topics{RealtimeTopic::Conversations};
                std::function<QCoro::Task<>()> turn = [this, conversation]() -> QCoro::Task<> {
                    ++refreshes[conversation];
                    co_return;
                };
                co_await refreshLoop(hub.get(), periods, topics, std::move(turn));
            });
        }
        ASSERT_EQ(hub->sleeperCount(), conversations.size());
    }

    // One frame of `count` new messages, taking turns among the three conversations.
    void flood(int count)
    {
        QList<FakeGateway::Record> frame;
        for (int i = 0; i < count; ++i)
            frame.append(newMessage(conversations.at(i % conversations.size()), i));
        gateway.push(frame);
    }

    // A message of a conversation of its own, in a frame of its own: once it is told, nothing the frames
    // before it brought is still to come.
    void lastMessage(const QString& conversation)
    {
        gateway.push({newMessage(conversation, 0)});
        ASSERT_TRUE(spinUntil([&] { return notified().contains(conversation); }));
    }

    static FakeGateway::Record newMessage(const QString& conversation, int message)
    {
        const QByteArray data = QJsonDocument(QJsonObject{{u"conversation_id"_s, conversation},
                                                          {u"message_id"_s, u"m-%1"_s.arg(message)}})
                                    .toJson(QJsonDocument::Compact);
        return FakeGateway::event(u"message:new"_s,
                                  RealtimeEvent::groupForRoom(fakes::CoreReplies::ownedWorkspaceId()), data);
    }

    // The conversations the desktop notifications named, in the order they were shown.
    QStringList notified() const
    {
        QStringList ids;
        for (const PushNotification& notification : pushSpy.arrived)
            ids.append(notification.payload.value(u"conversation_id"_s).toString());
        return ids;
    }

    const QStringList conversations{u"c-1"_s, u"c-2"_s, u"c-3"_s};
    FakeGateway gateway;
    std::unique_ptr<RealtimeHub> hub;
    std::unique_ptr<AnnouncementNotifier> notifier;
    std::map<QString, int> refreshes;
    std::unique_ptr<CancelScope> work = std::make_unique<CancelScope>();
};

} // namespace

// 10,000 new messages of three conversations in one frame, twice: each frame refreshes every open chat once
// and tells of every conversation once.
TEST_F(AnnouncementFloodTest, AFrameOfTenThousandMessagesRefreshesAndTellsEachConversationOnce)
{
    ASSERT_NO_FATAL_FAILURE(start());
    QStringList told;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const qsizetype before = pushSpy.arrived.size();
        flood(10000);
        ASSERT_TRUE(spinUntil([&] { return pushSpy.arrived.size() >= before + 3; }));
        const QString last = u"c-last-%1"_s.arg(round);
        ASSERT_NO_FATAL_FAILURE(lastMessage(last));

        told << conversations << last;
        EXPECT_EQ(notified(), told);
        for (const QString& conversation : conversations) {
            SCOPED_TRACE(conversation.toStdString());
            EXPECT_EQ(refreshes[conversation], 2 * round) << "once for the flood, once for the last message";
            EXPECT_EQ(requestCount("GET", u"/api/conversations/"_s + conversation), round);
        }
    }
}

// The notifications are looked up one after another: while a conversation still waits for its turn, a new
// frame about it adds nothing; one whose look has begun is looked at again, since the look may have missed
// the newest message.
TEST_F(AnnouncementFloodTest, AConversationWaitingForItsLookTakesNoFurtherAnnouncement)
{
    fakes::ReplyGate gate;
    service.on("GET", u"/api/conversations/c-1/messages"_s,
               FakeReply::json(fakes::ConversationReplies::messagesJson()).heldBy(gate));
    ASSERT_NO_FATAL_FAILURE(start());

    flood(300);
    ASSERT_TRUE(gate.waitForArrivals(1)); // c-1 is being looked at, c-2 and c-3 wait
    flood(300);
    ASSERT_TRUE(spinUntil([&] { return refreshes[u"c-3"_s] == 2; })); // the second frame was handled
    gate.release();
    ASSERT_NO_FATAL_FAILURE(lastMessage(u"c-last"_s));

    EXPECT_EQ(notified(), (QStringList{u"c-1"_s, u"c-2"_s, u"c-3"_s, u"c-1"_s, u"c-last"_s}));
    EXPECT_EQ(requestCount("GET", u"/api/conversations/c-2/messages"_s), 1);
}
