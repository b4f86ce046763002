// Every operation of the view models that runs through their LoadState, cancelled while its reply waits at the
// service: what the screen shows stays as it was before the operation, nothing is reported, the caller does not
// go on as after a failure, and the same operation then goes through. Each row runs over the try-out's service on
// loopback (its data set, fakes/demo/) through the real adapters, with the operation's request held at a gate.

#include "cancelledoperations.h"
#include "fakes/reportcapture.h"
#include "foundation/cancellation.h"
#include "shownstate.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;
// Named in full: the other files of this folder, which may share a translation unit with this one, have rows too.
namespace rows = marovelle::testing::cancelled;

namespace {

QVariantMap shown(const rows::Subject& subject)
{
    QVariantMap state = shownState(*subject.model);
    if (subject.unlisted)
        state.insert(subject.unlisted());
    return state;
}

// How one run of an operation ended.
struct Ending {
    bool ended = false;
    bool returned = false; // to its caller
};

void start(CancelScope& scope, std::function<QCoro::Task<>()> operation, Ending& run)
{
    scope.launch([&run, operation]() -> QCoro::Task<> {
        const auto end = qScopeGuard([&run] { run.ended = true; });
        auto running = operation();
        co_await std::move(running);
        run.returned = true;
    });
}

} // namespace

TEST(CancelledOperations, ChangeNothingReportNothingAndLeaveTheModelUsable)
{
    const QList<rows::Case> cases = rows::salesCases() + rows::teamworkCases();
    for (const rows::Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows::Demo demo;
        rows::Subject subject = c.make(demo);
        const QVariantMap before = shown(subject);
        fakes::ReportCapture reports;
        fakes::ReplyGate gate;
        demo.hold(c.method, c.path, gate);
        Ending cancelled;
        bool asked = false;
        {
            CancelScope scope;
            start(scope, subject.operation, cancelled);
            asked = gate.waitForArrivals(1);
            scope.cancel();
            ASSERT_TRUE(spinUntil([&] { return cancelled.ended; }));
        }
        if (!asked) {
            ADD_FAILURE() << "the operation never asked for " << c.method.constData() << ' ' << c.path.toStdString();
            continue;
        }
        EXPECT_FALSE(cancelled.returned) << "the caller went on as after a failure";
        EXPECT_EQ(differences(before, shown(subject)), QStringList());
        EXPECT_TRUE(reports.entries().isEmpty());

        demo.letGo();
        gate.release();
        Ending again;
        {
            CancelScope scope;
            start(scope, subject.again ? subject.again : subject.operation, again);
            EXPECT_TRUE(spinUntil([&] { return again.ended; })) << "the operation again never ended";
        }
        ASSERT_TRUE(spinUntil([&] { return again.ended; }));
        EXPECT_TRUE(again.returned);
        EXPECT_TRUE(subject.wentThrough()) << "the operation again, to its end";
        EXPECT_TRUE(reports.entries().isEmpty());
    }
}

