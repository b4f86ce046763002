#include "sessionflowfixture.h"

#include <QPointer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;
using namespace marovelle::testing;
using marovelle::fakes::CoreReplies;
using marovelle::fakes::FakeReply;

namespace {

class SessionAssistantTest : public SessionFlowTest {
protected:
    // Answers every question with a request that stays pending.
    void servePendingAssistant()
    {
        service.on("POST", u"/api/assistant/ask"_s, FakeReply::json(R"({"request_id":"r-1"})"));
        service.on("GET", u"/api/assistant/requests/*"_s, FakeReply::json(R"({"status":"pending"})"));
    }

    // Asks on the conversation's model and waits until its first poll has gone to sleep.
    QPointer<AssistantViewModel> askAndWait(const QString& conversationId)
    {
        QPointer<AssistantViewModel> model = session->assistantViewModel(conversationId);
        const int sleepers = clock.sleepers();
        model->startAsk(u"Còn bánh không?"_s);
        EXPECT_TRUE(service.waitForRequestsTo("GET", u"/api/assistant/requests/*"_s));
        EXPECT_TRUE(spinUntil([&] { return clock.sleepers() > sleepers; }));
        return model;
    }
};

} // namespace

TEST_F(SessionAssistantTest, OneModelPerConversationKeptUntilAWorkspaceIsSelected)
{
    signIn();
    AssistantViewModel* first = session->assistantViewModel(u"c-1"_s);
    EXPECT_EQ(session->assistantViewModel(u"c-1"_s), first);
    EXPECT_NE(session->assistantViewModel(u"c-2"_s), first);
    EXPECT_EQ(first->maxWait(), 780s);
    EXPECT_EQ(first->parent(), session.get()) << "QML must never take it over";

    servePendingAssistant();
    QPointer<AssistantViewModel> asking = askAndWait(u"c-1"_s);
    ASSERT_TRUE(asking->isBusy());

    // Selecting the same workspace again drops the threads too; the question ends with its model.
    await(session->select(*session->workspace()));
    EXPECT_TRUE(asking.isNull());
    QCoreApplication::processEvents();
    const AssistantViewModel* fresh = session->assistantViewModel(u"c-1"_s);
    EXPECT_TRUE(fresh->messages().isEmpty());
    EXPECT_FALSE(fresh->isBusy());
}

TEST_F(SessionAssistantTest, AWorkspaceSwitchMidQuestionDropsTheModelCleanly)
{
    signIn();
    servePendingAssistant();
    QPointer<AssistantViewModel> asking = askAndWait(u"c-1"_s);
    const Workspace other = session->workspaces().last();
    ASSERT_NE(other.id, session->workspace()->id);
    session->selectWorkspace(other.id);
    ASSERT_TRUE(spinUntil([&] { return asking.isNull(); }));
    // The cancelled poll and sleep resume after the model is gone and must not touch it.
    const int polls = int(service.requestsTo("GET", u"/api/assistant/requests/*"_s).size());
    clock.advance(10s);
    QCoreApplication::processEvents();
    EXPECT_EQ(service.requestsTo("GET", u"/api/assistant/requests/*"_s).size(), polls);
}

TEST_F(SessionAssistantTest, SigningOutDropsTheThreads)
{
    signIn();
    QPointer<AssistantViewModel> model = session->assistantViewModel(u"c-1"_s);
    session->signOut();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    EXPECT_TRUE(model.isNull());
}
