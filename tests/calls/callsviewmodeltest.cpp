/*
 * Follows the calls list from loading and grouping through claims and recording links, watching
 * the lists, the Qt models and the signals together. Most tests use an in-memory service: its list
 * is what the next answer returns, its asked log shows which requests were made, and its gate
 * holds answers back so that a test can look at the state in between or choose which answer lands
 * first. The demo tests at the end send the same kind of calls over HTTP to a local fake server.
 */
#include "api/apitestfixture.h"
#include "calls/apicallsservice.h"
#include "calls/callendpoints.h"
#include "calls/callsshellmodel.h"
#include "fakes/demo/democalls.h"
#include "calls/callsviewmodel.h"
#include "memorycallsservice.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;
using marovelle::testing::call;
using marovelle::testing::MemoryCallsService;

namespace {

QStringList ids(const QList<CallLogItem>& items)
{
    QStringList out;
    for (const CallLogItem& item : items)
        out.append(item.id);
    return out;
}

// Lets a Qt model be compared with the view model's own list, so the tests notice when the two
// drift apart.
QStringList ids(const CallLogItemListModel& model)
{
    return ids(model.rows());
}

class CallsList : public ::testing::Test {
protected:
    // Declared before the model, which is constructed from it. Sharing the pointer lets a test
    // change the service's answers after the model exists.
    std::shared_ptr<MemoryCallsService> service = std::make_shared<MemoryCallsService>();
    CallsViewModel model{service};
};

} // namespace

TEST_F(CallsList, GroupsSplitTheLog)
{
    // Waiting calls run in ascending time: ow (2), then w2 and w1 (both 5). History runs in
    // descending time: op (9), ow (2), then h1 and h2 (both 1). Outgoing calls go to history even
    // while unfinished, so op is missing from the in-progress group, but ow stays in the waiting
    // group as well. p2 has "OUT", which is not the exact "out", and so counts as incoming.
    service->list = {
        call(u"w2"_s, CallLogStatus::Waiting, 5),
        call(u"h1"_s, CallLogStatus::Completed, 1),
        call(u"w1"_s, CallLogStatus::Waiting, 5), // same time as w2: keeps reply order
        call(u"ow"_s, CallLogStatus::Waiting, 2, u"out"_s),
        call(u"p1"_s, CallLogStatus::InProgress, 3),
        call(u"op"_s, CallLogStatus::InProgress, 9, u"out"_s),
        call(u"h2"_s, CallLogStatus::Unsupported, 1),
        call(u"p2"_s, CallLogStatus::InProgress, 0, u"OUT"_s),
    };
    // Attached before the first reload, so that they check the models while rows arrive and not
    // just the final state.
    QAbstractItemModelTester waitingTester(model.waitingModel());
    QAbstractItemModelTester historyTester(model.historyModel());
    await(model.reload());
    EXPECT_EQ(service->asked, QStringList{u"calls/100"_s});
    EXPECT_EQ(ids(model.waiting()), (QStringList{u"ow"_s, u"w2"_s, u"w1"_s}));
    EXPECT_EQ(ids(model.inProgress()), (QStringList{u"p1"_s, u"p2"_s}));
    EXPECT_EQ(ids(model.history()), (QStringList{u"op"_s, u"ow"_s, u"h1"_s, u"h2"_s}));
    EXPECT_EQ(model.waitingCount(), 3) << "the outgoing waiting call counts";
    EXPECT_EQ(ids(*model.waitingModel()), ids(model.waiting()));
    EXPECT_EQ(ids(*model.inProgressModel()), ids(model.inProgress()));
    EXPECT_EQ(ids(*model.historyModel()), ids(model.history()));
    EXPECT_EQ(model.historyModel()->data(model.historyModel()->index(0), CallLogItemListModel::StatusTitleRole),
              u"Đang gọi"_s);
}

TEST_F(CallsList, FirstLoadFlagsAndFailures)
{
    service->list = {call(u"w1"_s, CallLogStatus::Waiting, 1)};
    service->listFailure = APIError(0, u"Không kết nối được máy chủ"_s);
    // The closed gate keeps the reload in flight, which is the only way to see the loading flag
    // set. Opening it delivers the failure before the next line runs.
    service->listGate.close();
    model.startReload();
    EXPECT_TRUE(model.isLoading());
    service->listGate.open();
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(model.errorMessage(), u"Không kết nối được máy chủ"_s);
    // A failed first load does not count as loaded, so a further attempt would still show as
    // loading.
    EXPECT_FALSE(model.loadedOnce());

    service->listFailure.reset();
    await(model.reload());
    EXPECT_TRUE(model.loadedOnce());
    EXPECT_FALSE(model.hasError()) << "a successful reload clears the text";

    // Later failures leave the shown calls and the text alone, and never show a busy state.
    service->listFailure = APIError(500, u"Lỗi máy chủ (500)"_s);
    service->listGate.close();
    // Created after the first successful load, so it counts only changes made by the background
    // reload.
    QSignalSpy loading(&model, &CallsViewModel::isLoadingChanged);
    model.startReload();
    EXPECT_FALSE(model.isLoading());
    service->listGate.open();
    EXPECT_EQ(ids(model.items()), QStringList{u"w1"_s});
    EXPECT_FALSE(model.hasError());
    EXPECT_EQ(loading.count(), 0);
}

// Two reloads in flight (a pull, and the screen's own): the log of the later one stays, whichever answer
// comes last, and a failed older one reports nothing.
TEST_F(CallsList, OnlyTheNewestReloadIsApplied)
{
    const struct {
        const char* what;
        bool olderFails;
    } cases[] = {{"the older answers last", false}, {"the older fails last", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh model for each row, since calls left over from the previous row could hide a
        // wrong result. The service is shared, so its failure is reset below.
        CallsViewModel calls(service);
        service->listFailure.reset();
        service->listGate.close();
        calls.startReload();
        calls.startReload();
        ASSERT_EQ(service->listGate.held(), 2);
        // The service reads its list when an answer is released, not when it is asked. Changing
        // the list between the two releases thus gives each reload its own answer: index 1, the
        // later one, gets "new", and index 0 gets "old" or the failure.
        service->list = {call(u"new"_s, CallLogStatus::Waiting, 2)};
        service->listGate.release(1);
        EXPECT_EQ(ids(calls.items()), QStringList{u"new"_s});
        // The older reload is still held here; the newest answer alone ends the loading state.
        EXPECT_FALSE(calls.isLoading());
        service->list = {call(u"old"_s, CallLogStatus::Waiting, 1)};
        if (c.olderFails)
            service->listFailure = APIError(0, u"Không kết nối được máy chủ"_s);
        service->listGate.release(0);
        EXPECT_EQ(ids(calls.items()), QStringList{u"new"_s});
        EXPECT_FALSE(calls.isLoading());
        EXPECT_FALSE(calls.hasError());
        service->listGate.open();
    }
}

TEST_F(CallsList, AnEqualReloadSignalsNothing)
{
    service->list = {call(u"w1"_s, CallLogStatus::Waiting, 1), call(u"h1"_s, CallLogStatus::Completed, 0)};
    await(model.reload());
    QSignalSpy items(&model, &CallsViewModel::itemsChanged);
    QSignalSpy count(&model, &CallsViewModel::waitingCountChanged);
    QSignalSpy rows(model.historyModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(model.waitingModel(), &QAbstractItemModel::rowsInserted);
    await(model.reload());
    // Counts cannot be negative, so a sum of 0 means that none of the four signals fired.
    EXPECT_EQ(items.count() + count.count() + rows.count() + inserted.count(), 0);

    // Changes h1, a completed call: its history row is updated in place, and the waiting count is
    // not announced again because it stays at 1.
    service->list[1].duration = 42;
    await(model.reload());
    EXPECT_EQ(items.count(), 1);
    EXPECT_EQ(rows.count(), 1) << "the changed row only";
    EXPECT_EQ(count.count(), 0);
}

TEST_F(CallsList, ClaimMovesTheCallAtOnce)
{
    service->list = {call(u"w1"_s, CallLogStatus::Waiting, 1), call(u"w2"_s, CallLogStatus::Waiting, 2)};
    await(model.reload());
    service->claimReply = ClaimedCall{u"w1"_s, u"*81w1"_s, u"0901234567"_s, std::nullopt};
    QSignalSpy count(&model, &CallsViewModel::waitingCountChanged);
    QSignalSpy claimed(&model, &CallsViewModel::claimed);
    // With the gate open the claim finishes before this call returns, so the spies can be read
    // straight away.
    model.startClaim(u"w1"_s);
    ASSERT_EQ(claimed.count(), 1);
    EXPECT_EQ(claimed[0][0].value<ClaimedCall>().dial, u"*81w1"_s);
    EXPECT_EQ(ids(model.waiting()), QStringList{u"w2"_s});
    EXPECT_EQ(ids(*model.inProgressModel()), QStringList{u"w1"_s});
    EXPECT_EQ(model.waitingCount(), 1);
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(service->asked, (QStringList{u"calls/100"_s, u"answer:w1"_s})) << "no reload";

    // A call no longer listed: the claim still comes back, nothing changes.
    const QList<CallLogItem> before = model.items();
    // The service is still asked, because a claim does not depend on the call being in the list.
    EXPECT_TRUE(await(model.claim(call(u"gone"_s, CallLogStatus::Waiting, 0))).has_value());
    EXPECT_EQ(model.items(), before);
}

TEST_F(CallsList, ARefusedClaimReloadsThenShowsItsText)
{
    service->list = {call(u"w1"_s, CallLogStatus::Waiting, 1)};
    await(model.reload());
    service->claimFailure = APIError(409, u"Cuộc gọi đã có người nhận"_s);
    // Stands for someone else having taken the call since the last load. w1 can reach the
    // in-progress group only through the reload, as a refused claim must not move it locally.
    service->list = {call(u"w1"_s, CallLogStatus::InProgress, 1)};
    QSignalSpy claimed(&model, &CallsViewModel::claimed);
    model.startClaim(u"w1"_s);
    EXPECT_EQ(claimed.count(), 0);
    EXPECT_EQ(service->asked.last(), u"calls/100"_s);
    EXPECT_EQ(ids(model.inProgress()), QStringList{u"w1"_s}) << "the service's view";
    EXPECT_EQ(model.errorMessage(), u"Cuộc gọi đã có người nhận"_s) << "set after the reload cleared it";
}

TEST_F(CallsList, RecordingLinks)
{
    service->recording = QUrl(u"https://cdn.example.vn/r.mp3"_s);
    QSignalSpy ready(&model, &CallsViewModel::recordingReady);
    model.startRecordingURL(u"c1"_s);
    ASSERT_EQ(ready.count(), 1);
    EXPECT_EQ(ready[0][1].toUrl(), service->recording);

    // A 404 gets a text saying that the recording may still be in preparation, in place of the
    // service's own message. The failure with status 0 below keeps its message.
    service->recordingFailure = APIError(404, u"Không tìm thấy"_s);
    EXPECT_EQ(await(model.recordingURL(call(u"c1"_s, CallLogStatus::Completed, 0))), std::nullopt);
    EXPECT_EQ(model.errorMessage(), u"Cuộc gọi này chưa có ghi âm (có thể đang được xử lý, thử lại sau ít phút)."_s);
    service->recordingFailure = APIError(0, u"Đường dẫn ghi âm không hợp lệ"_s);
    await(model.recordingURL(call(u"c1"_s, CallLogStatus::Completed, 0)));
    EXPECT_EQ(model.errorMessage(), u"Đường dẫn ghi âm không hợp lệ"_s);
}

TEST(CallsShellModel, CountsWaitingCalls)
{
    auto service = std::make_shared<MemoryCallsService>();
    service->list = {call(u"w1"_s, CallLogStatus::Waiting, 1), call(u"w2"_s, CallLogStatus::Waiting, 2)};
    CallsShellModel shell(service);
    QSignalSpy count(&shell, &ShellModel::countChanged);
    await(shell.reload());
    EXPECT_EQ(shell.count(), 2);
    // Two calls arrive in one reload, so the count goes from 0 to 2 with a single signal.
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(shell.viewModel(), &shell.calls());
}

// The log is read again on every visit: its calls keep the times they had when the service started.
TEST(DemoHotline, CallsKeepTheirTimesAcrossReads)
{
    fakes::FakeService service;
    ASSERT_TRUE(service.start());
    // A fixed start makes the times predictable: the customer's first call, 35 minutes earlier, is
    // at 00:25 UTC. If times were worked out on each read, they would shift between reads and an
    // unchanged log would look changed.
    const QDateTime started(QDate(2026, 12, 19), QTime(1, 0), QTimeZone::utc());
    fakes::DemoCalls::install(service, started);
    // Declared before the client that uses it, so it is destroyed after it.
    QNetworkAccessManager network;
    APIClient client(service.baseUrl(), std::make_shared<marovelle::testing::ScriptedTokens>(), network);
    client.setWorkspace(u"ws-own"_s);
    const QList<CallLogItem> first = await(callsapi::calls(client, std::nullopt, 50));
    ASSERT_FALSE(first.isEmpty());
    for (const CallLogItem& call : first)
        EXPECT_LT(call.createdAt, started) << call.id.toStdString();
    EXPECT_EQ(await(callsapi::calls(client, std::nullopt, 50)), first);
    const QList<CallLogItem> hers = await(callsapi::calls(client, u"cus-040"_s, 50));
    ASSERT_FALSE(hers.isEmpty());
    EXPECT_EQ(hers.first().createdAt, started.addSecs(-35 * 60));
}

TEST(DemoHotline, ListsTakesAndRefuses)
{
    fakes::FakeService service;
    ASSERT_TRUE(service.start());
    fakes::DemoCalls::install(service);
    QNetworkAccessManager network;
    APIClient client(service.baseUrl(), std::make_shared<marovelle::testing::ScriptedTokens>(), network);
    client.setWorkspace(u"ws-own"_s);
    auto calls = std::make_shared<APICallsService>(client);
    CallsViewModel model(calls);
    await(model.reload());
    EXPECT_EQ(ids(model.waiting()), (QStringList{u"call-wait-1"_s, u"call-wait-3"_s, u"call-wait-2"_s}));
    EXPECT_EQ(ids(model.inProgress()), QStringList{u"call-busy-1"_s});
    EXPECT_EQ(model.waiting().last().displayName(), u"0912 345 678"_s);
    // Claims the last waiting call, which the model then lists ahead of call-busy-1 without
    // another reload.
    const std::optional<ClaimedCall> claim = await(model.claim(model.waiting().last()));
    ASSERT_TRUE(claim.has_value());
    EXPECT_EQ(claim->dial, u"92"_s);
    EXPECT_EQ(ids(model.inProgress()), (QStringList{u"call-wait-2"_s, u"call-busy-1"_s}));
    // call-busy-1 is already in progress, so the server refuses it. Its text must outlast the
    // reload that follows a refusal.
    EXPECT_FALSE(await(model.claim(model.inProgress().last())).has_value());
    EXPECT_EQ(model.errorMessage(), u"Cuộc gọi đã có người nhận"_s);
}
