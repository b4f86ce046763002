/*
 * Drives the assistant's view model through questions, polls, channel loads and cancellation. The
 * tests on the first fixture use a scripted service and a manual clock: a question runs straight
 * to its first sleep, and advancing the clock wakes it for the next poll, so minutes of waiting
 * cost no real time. An item model tester watches the message list meanwhile. The two tests at the
 * end go through the HTTP client instead, so they must spin the event loop until replies arrive.
 */
#include "api/apitestfixture.h"
#include "conversations/apiassistantservice.h"
#include "conversations/assistantviewmodel.h"
#include "fakes/demo/demoassistant.h"
#include "fakes/reportcapture.h"
#include "foundation/clock.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::fakes::ReplyGate;
using marovelle::testing::await;
using marovelle::testing::spinUntil;

namespace {

// Answers at once from a script; each poll asks `poll` with its number (1 for the first).
class ScriptedAssistant final : public AssistantService {
public:
    // The arguments as they came in, with the optionals kept, so that a test can tell a question
    // left out from an empty one.
    struct Ask {
        QString conversationId;
        std::optional<QString> channelId;
        std::optional<QString> question;
    };

    QList<AssistantChannel> channels;
    // While one of these errors is set, its call throws it; resetting it lets the call succeed
    // again.
    std::optional<APIError> channelsError;
    std::optional<APIError> askError;
    std::function<AssistantResult(int)> poll = [](int) { return done(u"Dạ"_s); };
    QList<Ask> asks;
    // Its length doubles as the poll counter, so clearing it makes the next poll number 1 again.
    QList<QDateTime> pollTimes;
    // Not owned. It must be set before the first poll, which reads it without a check; make() does
    // so.
    Clock* clock = nullptr;

    // A result without a status, which the model has to take as still running.
    static AssistantResult pending() { return AssistantResult{}; }
    static AssistantResult done(std::optional<QString> answer)
    {
        AssistantResult r;
        r.status = u"done"_s;
        r.answer = std::move(answer);
        return r;
    }

    QCoro::Task<QList<AssistantChannel>> assistantChannels() override
    {
        // Thrown inside the coroutine, so the error reaches the model where it awaits the task, as
        // that of a failed request would.
        if (channelsError)
            throw *channelsError;
        co_return QList<AssistantChannel>(channels);
    }
    QCoro::Task<AssistantSubmission> askAssistant(QString conversationId, std::optional<QString> channelId,
                                                  std::optional<QString> question) override
    {
        // Noted before the error is thrown, so a refused question counts as asked too.
        asks.append({conversationId, channelId, question});
        if (askError)
            throw *askError;
        co_return AssistantSubmission{u"r-1"_s, std::nullopt, std::nullopt};
    }
    QCoro::Task<AssistantResult> assistantResult(QString) override
    {
        // The time goes in first, so the size passed to poll below already includes this poll and
        // starts at 1.
        pollTimes.append(clock->now());
        co_return poll(int(pollTimes.size()));
    }
};

AssistantChannel channel(const QString& id)
{
    return AssistantChannel{id, u"Kênh "_s + id, u"chatgpt"_s, std::nullopt, std::nullopt};
}

// Holds one model at a time over the script and the clock. Both are declared before the model, so
// they outlive it even without the explicit order in TearDown.
class AssistantModelTest : public ::testing::Test {
protected:
    void SetUp() override { make(780s); }

    // Replaces the model, its tester and its reset counter together. Tests call it again for
    // another time limit or for a thread that starts empty.
    void make(std::chrono::milliseconds maxWait)
    {
        // The old tester goes first, so that it never watches a list whose model has been
        // replaced.
        tester.reset();
        script.clock = &clock;
        model = std::make_unique<AssistantViewModel>(u"c-1"_s, script, maxWait, clock);
        // In Fatal mode a wrong row signal ends the run at the moment it is sent, instead of
        // leaving a warning in the log.
        tester = std::make_unique<QAbstractItemModelTester>(model->messageList(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        resets = std::make_unique<QSignalSpy>(model->messageList(), &QAbstractItemModel::modelReset);
    }

    void TearDown() override
    {
        // This holds for clear() as well: emptying the thread has to remove rows, not reset the
        // list.
        EXPECT_EQ(resets->count(), 0) << "the thread changes row by row";
        tester.reset();
        model.reset();
        // Handles what was queued when the model went, so that it runs within this test and not in
        // the next one.
        QCoreApplication::processEvents();
    }

    // Needs a thread that isn't empty. A question adds two messages, the agent's and then the
    // assistant's, so the last one is the answer.
    const AssistantMessage& answer() const { return model->messages().last(); }

    // Starts a question in a scope of the test's; it runs at once up to its first sleep.
    void startAsk(std::optional<QString> question)
    {
        // The question is captured by value, because the coroutine can still be asleep after this
        // function has returned and its parameter is gone.
        scope.launch([this, question]() -> QCoro::Task<> { co_await model->ask(question); });
    }

    ScriptedAssistant script;
    ManualClock clock;
    CancelScope scope;
    std::unique_ptr<AssistantViewModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<QSignalSpy> resets;
};

TEST_F(AssistantModelTest, PollsTwoSecondsApartUntilDone)
{
    // Polls 1 and 2 are pending and poll 3 is done, which puts them at 0, 2 and 4 seconds. The 10
    // seconds advanced below leave room for a further poll to show up if the model failed to stop.
    script.poll = [](int n) { return n < 3 ? ScriptedAssistant::pending() : ScriptedAssistant::done(std::nullopt); };
    const QDateTime start = clock.now();
    startAsk(u"Còn bánh kem không?"_s);
    // True without a turn of the event loop: the question and its loading answer are in the thread
    // before the first sleep.
    EXPECT_TRUE(model->isBusy());
    ASSERT_EQ(model->messages().size(), 2);
    EXPECT_TRUE(answer().isLoading);
    clock.advance(10s);
    EXPECT_EQ(script.pollTimes, (QList<QDateTime>{start, start.addSecs(2), start.addSecs(4)}));
    EXPECT_FALSE(model->isBusy());
    EXPECT_FALSE(answer().isLoading);
    // Done without an answer is still a success: the text is empty and no error is set.
    EXPECT_EQ(answer().text, u""_s);
    EXPECT_EQ(answer().error, std::nullopt);
}

TEST_F(AssistantModelTest, TheAnswerCarriesItsResult)
{
    script.poll = [](int) {
        AssistantResult r = ScriptedAssistant::done(u"Dạ còn ạ"_s);
        r.noInfo = true;
        r.references = {{1, u"Menu"_s, u"Bánh kem dâu"_s}};
        r.ms = 2345;
        r.model = u"gpt"_s;
        return r;
    };
    fakes::ReportCapture reports;
    // The spaces and the line break around the question must be gone both from the thread and from
    // what is sent.
    await(model->ask(u"  Còn bánh kem không?\n"_s));
    ASSERT_EQ(model->messages().size(), 2);
    const AssistantMessage& question = model->messages().first();
    EXPECT_EQ(question.role, AssistantMessage::Role::Agent);
    EXPECT_EQ(question.text, u"Còn bánh kem không?"_s);
    EXPECT_EQ(answer().role, AssistantMessage::Role::Assistant);
    EXPECT_EQ(answer().text, u"Dạ còn ạ"_s);
    EXPECT_TRUE(answer().noInfo);
    EXPECT_EQ(answer().references, (QList<AssistantReference>{{1, u"Menu"_s, u"Bánh kem dâu"_s}}));
    EXPECT_EQ(answer().ms, 2345);
    EXPECT_NE(question.id, answer().id);
    ASSERT_EQ(script.asks.size(), 1);
    EXPECT_EQ(script.asks.first().question, u"Còn bánh kem không?"_s);
    EXPECT_TRUE(reports.entries().isEmpty());
}

TEST_F(AssistantModelTest, GivesUpAfter203PollsPastTheLimit)
{
    script.poll = [](int) { return ScriptedAssistant::pending(); };
    fakes::ReportCapture reports;
    const QDateTime start = clock.now();
    startAsk(u"?"_s);
    clock.advance(800s);
    // The first 16 polls come 2 seconds apart, from 0 to 30 seconds, and after them the gap is 4
    // seconds. The last falls at 778 = 30 + 187 × 4, which makes 16 + 187 = 203 polls. The next
    // would be due at 782, past the limit of 780.
    EXPECT_EQ(script.pollTimes.size(), 203);
    EXPECT_EQ(script.pollTimes[15], start.addSecs(30));
    EXPECT_EQ(script.pollTimes[16], start.addSecs(34));
    EXPECT_EQ(script.pollTimes.last(), start.addSecs(778));
    EXPECT_EQ(answer().error, AssistantViewModel::timeoutText());
    EXPECT_FALSE(answer().isLoading);
    EXPECT_FALSE(model->isBusy());
    EXPECT_TRUE(reports.entries().isEmpty()) << "a time-out has status 0, which is not reported";
}

// The limit cuts off the next poll, not the sleep before it. Even with a limit of 0 there is one
// poll at the start and one sleep of 2 seconds, and the time-out text comes after that.
TEST_F(AssistantModelTest, NoWaitAllowedStillPollsOnceAndSleepsOnce)
{
    make(0s);
    script.poll = [](int) { return ScriptedAssistant::pending(); };
    const QDateTime start = clock.now();
    startAsk(u"?"_s);
    EXPECT_EQ(clock.pendingDurations(), QList<std::chrono::milliseconds>{2000ms});
    clock.advance(100s);
    EXPECT_EQ(script.pollTimes, QList<QDateTime>{start});
    EXPECT_EQ(answer().error, AssistantViewModel::timeoutText());
}

TEST_F(AssistantModelTest, PollOutcomes)
{
    // Builds a result that was delivered and itself says that the request failed, in contrast to
    // the cases below that throw, where the poll did not get through.
    auto failed = [](std::optional<QString> message, std::optional<int> status) {
        AssistantResult r;
        r.status = u"error"_s;
        r.error = AssistantResult::Failure{std::move(message), status};
        return r;
    };
    // The first poll either ends the question, giving 1 poll and an error, or is passed over,
    // giving 2 polls and the answer. Thrown errors with status 0, 502, 503 or 504 are passed over,
    // but a delivered failure ends the question even when it carries 503.
    const struct {
        const char* name;
        std::function<AssistantResult()> first; // the second poll answers "done"
        std::optional<QString> error;           // none: answered
        int polls;
        std::optional<qint64> reportedStatus;   // none: nothing reported
    } cases[] = {
        {"a failure with 429, at once", [&] { return failed(u"Quá nhiều yêu cầu"_s, 429); }, u"Quá nhiều yêu cầu"_s, 1, 429},
        {"a failure without details", [] {
             AssistantResult r;
             r.status = u"error"_s;
             return r;
         }, AssistantViewModel::failedText(), 1, 500},
        {"a failure with only a status", [&] { return failed(std::nullopt, 503); }, AssistantViewModel::failedText(), 1, 503},
        {"an unknown status polls again", [] {
             // A status the model doesn't know counts as still running, not as a failure.
             AssistantResult r;
             r.status = u"queued"_s;
             return r;
         }, std::nullopt, 2, std::nullopt},
        {"no connection polls again", []() -> AssistantResult { throw APIError(0, u"Mất kết nối"_s); }, std::nullopt, 2, std::nullopt},
        {"502 polls again", []() -> AssistantResult { throw APIError(502, u"x"_s); }, std::nullopt, 2, std::nullopt},
        {"503 polls again", []() -> AssistantResult { throw APIError(503, u"x"_s); }, std::nullopt, 2, std::nullopt},
        {"504 polls again", []() -> AssistantResult { throw APIError(504, u"x"_s); }, std::nullopt, 2, std::nullopt},
        {"404: expired", []() -> AssistantResult { throw APIError(404, u"Không tìm thấy"_s); }, AssistantViewModel::expiredText(), 1, 404},
        {"500: the transport's text", []() -> AssistantResult { throw APIError(500, u"Lỗi máy chủ (500)"_s); }, u"Lỗi máy chủ (500)"_s, 1, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model gives each case its own thread, and the cleared poll times make the script
        // count from 1 again.
        make(780s);
        script.pollTimes.clear();
        script.poll = [&](int n) { return n == 1 ? c.first() : ScriptedAssistant::done(u"Dạ"_s); };
        fakes::ReportCapture reports;
        startAsk(u"?"_s);
        // Covers the one sleep of 2 seconds in the cases that poll twice, with time left in which
        // a surplus poll would show.
        clock.advance(10s);
        EXPECT_EQ(script.pollTimes.size(), c.polls);
        EXPECT_EQ(answer().error, c.error);
        EXPECT_EQ(answer().text, c.error ? u""_s : u"Dạ"_s);
        EXPECT_FALSE(model->isBusy());
        const auto entries = reports.entries();
        ASSERT_EQ(entries.size(), c.reportedStatus ? 1 : 0);
        if (c.reportedStatus) {
            EXPECT_EQ(entries.first().extras.value(u"where"_s), u"AssistantViewModel.ask"_s);
        }
    }
}

TEST_F(AssistantModelTest, AFailedSubmissionShowsItsText)
{
    // The submission itself fails, so there is no request to poll for. The answer takes the
    // error's own text, and the failure is reported.
    script.askError = APIError(403, u"Bạn không có quyền"_s);
    fakes::ReportCapture reports;
    await(model->ask(u"?"_s));
    EXPECT_EQ(answer().error, u"Bạn không có quyền"_s);
    EXPECT_TRUE(script.pollTimes.isEmpty());
    EXPECT_EQ(reports.entries().size(), 1);
    EXPECT_FALSE(model->isBusy());
}

TEST_F(AssistantModelTest, CancelledDuringASleepShowsCancelledWithoutReport)
{
    script.poll = [](int) { return ScriptedAssistant::pending(); };
    fakes::ReportCapture reports;
    startAsk(u"?"_s);
    // Makes sure the first poll is over and the question sleeps, so that the cancellation strikes
    // the sleep.
    ASSERT_EQ(clock.sleepers(), 1);
    scope.cancel();
    // Gives the event loop turns, so the test doesn't depend on the question ending inside
    // cancel().
    ASSERT_TRUE(spinUntil([&] { return !model->isBusy(); }));
    EXPECT_EQ(answer().error, AssistantViewModel::cancelledText());
    EXPECT_FALSE(answer().isLoading);
    EXPECT_TRUE(reports.entries().isEmpty());
}

TEST_F(AssistantModelTest, OneQuestionAtATimeAndClearWaitsForIt)
{
    script.poll = [](int n) { return n < 2 ? ScriptedAssistant::pending() : ScriptedAssistant::done(u"Dạ"_s); };
    startAsk(u"Một"_s);
    // Returns while the first question is still running, and adds neither messages nor a
    // submission.
    await(model->ask(u"Hai"_s));
    // Has no effect while busy, because the running question still has its answer row to fill in.
    model->clear();
    EXPECT_EQ(model->messages().size(), 2);
    EXPECT_EQ(script.asks.size(), 1);
    // Two seconds bring the second poll, which is done.
    clock.advance(2s);
    ASSERT_FALSE(model->isBusy());
    EXPECT_EQ(answer().text, u"Dạ"_s);
    model->clear();
    EXPECT_TRUE(model->messages().isEmpty());
}

TEST_F(AssistantModelTest, ABlankQuestionAsksForTheSuggestedReply)
{
    // No question and one of nothing but whitespace are sent alike, with the question left out,
    // while the thread shows the quick action's text as the agent's message.
    for (const std::optional<QString>& blank : {std::optional<QString>(), std::optional(u" \n\t "_s)}) {
        script.asks.clear();
        await(model->ask(blank));
        ASSERT_EQ(script.asks.size(), 1);
        EXPECT_EQ(script.asks.first().question, std::nullopt);
        EXPECT_EQ(script.asks.first().conversationId, u"c-1"_s);
        // The thread grows over both passes and ends with the answer, so the question just asked
        // is the last but one.
        EXPECT_EQ(model->messages().at(model->messages().size() - 2).text, AssistantViewModel::quickActionText());
    }
}

TEST_F(AssistantModelTest, ChannelReloadsKeepOrMoveTheSelection)
{
    script.channels = {channel(u"a"_s), channel(u"b"_s)};
    await(model->loadChannels());
    EXPECT_TRUE(model->channelsLoaded());
    // Nothing was selected before, so the first channel is taken.
    EXPECT_EQ(model->selectedChannelId(), u"a"_s);
    model->setSelectedChannelId(u"b"_s);
    await(model->ask(u"?"_s));
    EXPECT_EQ(script.asks.last().channelId, u"b"_s);

    // The steps build on each other, starting with b selected. The first list still has b, in
    // second place, and keeps it; the second lacks b, so the selection moves to its first channel,
    // c; the empty list leaves none.
    const struct {
        QList<AssistantChannel> list;
        std::optional<QString> selected;
    } steps[] = {
        {{channel(u"c"_s), channel(u"b"_s)}, u"b"_s},
        {{channel(u"c"_s), channel(u"a"_s)}, u"c"_s},
        {{}, std::nullopt},
    };
    for (const auto& step : steps) {
        script.channels = step.list;
        await(model->loadChannels());
        EXPECT_EQ(model->channels(), step.list);
        EXPECT_EQ(model->selectedChannelId(), step.selected);
    }
    EXPECT_EQ(model->messages().size(), 2) << "the thread stays";
}

TEST_F(AssistantModelTest, AFailedChannelLoadKeepsTheListAndSaysWhy)
{
    script.channels = {channel(u"a"_s)};
    await(model->loadChannels());
    script.channelsError = APIError(500, u"Lỗi máy chủ"_s);
    fakes::ReportCapture reports;
    await(model->loadChannels());
    // The failed reload adds its error text and touches nothing else; the next load that succeeds
    // takes the text away again.
    EXPECT_EQ(model->channelsError(), u"Lỗi máy chủ"_s);
    EXPECT_TRUE(model->channelsLoaded());
    EXPECT_EQ(model->channels(), QList<AssistantChannel>{channel(u"a"_s)});
    EXPECT_EQ(model->selectedChannelId(), u"a"_s);
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"AssistantViewModel.loadChannels"_s);
    script.channelsError.reset();
    await(model->loadChannels());
    EXPECT_EQ(model->channelsError(), std::nullopt);
}

TEST_F(AssistantModelTest, ADroppedModelIsNeverWrittenAgain)
{
    script.poll = [](int) { return ScriptedAssistant::pending(); };
    // Started by the model and not in the test's scope, so the model's end alone has to stop it.
    model->startAsk(u"?"_s);
    ASSERT_EQ(clock.sleepers(), 1);
    tester.reset();
    model.reset();
    QCoreApplication::processEvents();
    // With no sleeper left, no later advance of the clock can wake the question to write into the
    // model that is gone.
    EXPECT_EQ(clock.sleepers(), 0);
    make(780s); // for TearDown
}

// The channel load over the real transport, cut short when the sheet goes.
class AssistantLoadOverHTTP : public marovelle::testing::ApiTest {};

TEST_F(AssistantLoadOverHTTP, AStoppedLoadLeavesTheModelNotLoaded)
{
    ReplyGate gate;
    // The gate holds the reply back, which keeps the load under way until the test stops it.
    service.on("GET", u"/api/assistant/channels"_s,
               FakeReply::json(R"([{"id":"a","name":"A","type":"x"}])").heldBy(gate));
    APIAssistantService assistant(*client);
    ManualClock clock;
    // Declared after the service and the clock it uses, so it is destroyed before them.
    AssistantViewModel model(u"c-1"_s, assistant, 780s, clock);
    model.startLoadChannels();
    ASSERT_TRUE(gate.waitForArrivals(1));
    model.stopLoadChannels();
    // Stopping must reach the connection as well. Waiting for the disconnect before the gate opens
    // means the held reply comes too late for this load.
    ASSERT_TRUE(service.waitUntilDisconnected());
    gate.release();
    EXPECT_FALSE(model.channelsLoaded());
    EXPECT_TRUE(model.channels().isEmpty());

    // A stopped load doesn't stand in the way of a new one, and the gate is open by now, so the
    // reply comes through.
    model.startLoadChannels();
    ASSERT_TRUE(spinUntil([&] { return model.channelsLoaded(); }));
    EXPECT_EQ(model.selectedChannelId(), u"a"_s);
}

} // namespace

namespace {

// The try-out's assistant through the real client and view model: what "Trợ lý AI" shows in scripts/run.
class DemoAssistantTest : public marovelle::testing::ApiTest {};

TEST_F(DemoAssistantTest, AnswersAfterAFewPollsWithSources)
{
    fakes::DemoAssistant::install(service);
    client->setWorkspace(u"ws-own"_s);
    APIAssistantService assistant(*client);
    ManualClock clock;
    AssistantViewModel model(u"c-demo"_s, assistant, 780s, clock);
    await(model.loadChannels());
    ASSERT_EQ(model.channels().size(), 2);
    EXPECT_EQ(model.selectedChannelLine(), u"Sổ tay Tiệm Bánh · Bảng giá & chính sách"_s);

    CancelScope scope;
    scope.launch([&]() -> QCoro::Task<> { co_await model.ask(std::nullopt); });
    // Two sleeps lie between the three polls counted below. Each poll is a real exchange, so the
    // clock may move only once the question is asleep: an advance made earlier would wake nobody,
    // and the question would then sleep on.
    for (int sleep = 0; sleep < 2; ++sleep) {
        ASSERT_TRUE(spinUntil([&] { return clock.sleepers() == 1; }));
        clock.advance(2s);
    }
    ASSERT_TRUE(spinUntil([&] { return !model.isBusy(); }));
    const AssistantMessage& answer = model.messages().last();
    EXPECT_EQ(answer.error, std::nullopt);
    EXPECT_FALSE(answer.text.isEmpty());
    EXPECT_EQ(answer.references.size(), 2);
    EXPECT_EQ(service.requestsTo("GET", u"/api/assistant/requests/*"_s).size(), 3);

    // The reload asks for the other workspace, and its empty list must replace the two channels
    // loaded before.
    client->setWorkspace(u"ws-team"_s);
    await(model.loadChannels());
    EXPECT_TRUE(model.channels().isEmpty()) << "the other workspace has no assistant";
}

} // namespace
