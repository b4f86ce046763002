/*
 * Runs coroutines inside a CancelScope, a KeyedTask or a TaskGroup, lets them wait on a Clock, and
 * reads from a local variable how each one ended. With a ManualClock, time moves only through
 * advance(), so an hour's sleep costs nothing; the tests of real timers use Clock::system(). A
 * cancelled coroutine may unwind from the event loop, after the call that cancelled it has
 * returned. The tests therefore cancel first, then spin or process events, and only then check the
 * ending.
 */
#include "foundation/cancellation.h"
#include "foundation/clock.h"
#include "foundation/errorreporting.h"
#include "foundation/keyedtask.h"
#include "foundation/taskgroup.h"
#include "testsupport.h"

#include <QAbstractEventDispatcher>
#include <QObject>

#include <gtest/gtest.h>

using namespace marovelle;
using namespace marovelle::testing;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Tests set Running before launching, so a value still at Running means that the work has neither
// finished nor been cancelled.
enum class Ending { Running, Finished, Cancelled, Failed };

// Sleeps twice, so that the second sleep checks that the scope followed the work across the first one.
QCoro::Task<> sleepTwice(Clock& clock, std::chrono::milliseconds first, std::chrono::milliseconds second,
                         Ending& ending)
{
    // The ending is written when the coroutine resumes, which may be after the cancelling call has
    // returned, so the variable must stay alive until the test has seen it change.
    try {
        co_await clock.sleep(first);
        co_await clock.sleep(second);
        ending = Ending::Finished;
    } catch (const CancelledError&) {
        ending = Ending::Cancelled;
        // Rethrown so that the awaiting coroutine ends too; swallowed here, the cancellation would
        // look to it like a normal return.
        throw;
    }
}

// An owner in the style of a view model: its work writes to its members after waiting.
class Owner : public QObject {
public:
    explicit Owner(Clock& clock) : m_clock(clock) {}
    void start()
    {
        // The lambda holds a plain this, with no check that the owner still exists. Only the
        // cancellation by m_scope keeps it from writing to a destroyed object.
        m_scope.launch([this]() -> QCoro::Task<> {
            co_await m_clock.sleep(1h);
            m_text = u"touched"_s; // must never run once the owner is gone
        });
    }

private:
    Clock& m_clock;
    QString m_text;
    // Declared last and so destroyed first: the work is cancelled while the other members still
    // exist.
    CancelScope m_scope;
};

} // namespace

TEST(AsyncModel, CancellingAScopeEndsARealSleepAtOnce)
{
    Ending ending = Ending::Running;
    CancelScope scope;
    scope.launch([&]() -> QCoro::Task<> { co_await sleepTwice(Clock::system(), 1h, 1h, ending); });
    // A pass of the event loop shows that the sleep does not end by itself; only the cancel below
    // may end it.
    QCoreApplication::processEvents();
    EXPECT_EQ(ending, Ending::Running);

    scope.cancel();
    EXPECT_TRUE(spinUntil([&] { return ending != Ending::Running; }));
    EXPECT_EQ(ending, Ending::Cancelled);
}

TEST(AsyncModel, ARealSleepLeavesNoTimerBehind)
{
    // A loop's sleep of an hour, cancelled (at every workspace switch), and a sleep that ran out: neither keeps
    // a timer until its hour is up.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    ASSERT_TRUE(dispatcher);
    // The dispatcher may already have children, so the end is compared with this count and not
    // with zero.
    const qsizetype before = dispatcher->children().size();
    // Three cancelled sleeps make a leak show as growth; the zero duration covers the sleep that
    // runs out.
    for (const auto duration : {1h, 1h, 1h, std::chrono::hours(0)}) {
        Ending ending = Ending::Running;
        CancelScope scope;
        scope.launch(
            [&, duration]() -> QCoro::Task<> { co_await sleepTwice(Clock::system(), duration, 1ms, ending); });
        QCoreApplication::processEvents();
        // With 1h the work is cancelled in its first sleep. With 0h it is left alone and passes
        // both sleeps, 0 and 1 ms, to end as Finished.
        if (duration > 0ms)
            scope.cancel();
        ASSERT_TRUE(spinUntil([&] { return ending != Ending::Running; }));
    }
    // An object given to deleteLater() goes only when its DeferredDelete event is delivered.
    // Without this flush, a timer already given up could still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dispatcher->children().size(), before);
}

TEST(AsyncModel, TheScopeFollowsTheWorkAcrossWaits)
{
    ManualClock clock;
    Ending ending = Ending::Running;
    CancelScope scope;
    scope.launch([&]() -> QCoro::Task<> { co_await sleepTwice(clock, 10ms, 1h, ending); });
    clock.advance(10ms); // the first sleep ends; the work is now in its second sleep
    // A sleep that has ended no longer counts, so this one sleeper is the second sleep: advance()
    // has resumed the work before returning.
    ASSERT_EQ(clock.sleepers(), 1);

    scope.cancel();
    // The clock forgets the sleeper within cancel() itself, while the coroutine's catch block may
    // run later, hence the spin below.
    EXPECT_EQ(clock.sleepers(), 0);
    EXPECT_TRUE(spinUntil([&] { return ending != Ending::Running; }));
    EXPECT_EQ(ending, Ending::Cancelled);
}

TEST(AsyncModel, WorkOfADestroyedOwnerNeverTouchesIt)
{
    ManualClock clock;
    auto* owner = new Owner(clock);
    owner->start();
    // No event loop has run yet: launch() takes the work to its first wait before it returns.
    ASSERT_EQ(clock.sleepers(), 1);
    delete owner;
    // The coroutine resumes from the event loop, after the owner is gone, and must end without touching it;
    // AddressSanitizer fails this test otherwise.
    QCoreApplication::processEvents();
    // A second pass picks up whatever the first one queued for later.
    QCoreApplication::processEvents();
    EXPECT_EQ(clock.sleepers(), 0);
}

TEST(AsyncModel, ACancellationIsNeverReported)
{
    int reports = 0;
    ErrorReporting::install([&](const std::exception*, const QString&, const Extras&) { ++reports; });
    {
        CancelScope scope;
        scope.launch([]() -> QCoro::Task<> {
            // A handler for std::exception catches CancelledError as well, so the cancellation
            // does reach report(), which has to drop it.
            try {
                co_await Clock::system().sleep(1h);
            } catch (const std::exception& e) {
                ErrorReporting::report(e, u"Test.sleep"_s); // what a careless view model might do
                throw;
            }
        });
    } // destroying the scope cancels the work
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The sink refers to a local of this test, so it is taken out before that local goes.
    ErrorReporting::install(nullptr);
    EXPECT_EQ(reports, 0);
}

TEST(AsyncModel, WorkStartedInACancelledScopeDoesNotStart)
{
    ManualClock clock;
    CancelScope scope;
    scope.cancel();
    Ending ending = Ending::Running;
    scope.launch([&]() -> QCoro::Task<> { co_await sleepTwice(clock, 1s, 1s, ending); });
    EXPECT_EQ(clock.sleepers(), 0);
    // The ending still changes, which only the catch block in sleepTwice() can do: the body is
    // entered and its first sleep throws.
    EXPECT_TRUE(spinUntil([&] { return ending == Ending::Cancelled; }));
}

TEST(AsyncModel, ManualClockWakesSleepersInDeadlineOrder)
{
    ManualClock clock;
    const QDateTime start = clock.now();
    QStringList woke;
    CancelScope scope;
    // The late sleeper is launched first, so the order of waking cannot come from the order of
    // launching.
    for (const auto& sleeper : {std::pair{u"late"_s, 30s}, std::pair{u"early"_s, 6s}}) {
        // Name and wait are copied into the lambda because the list they come from ends with the
        // loop, before the coroutines resume.
        scope.launch([&clock, &woke, name = sleeper.first, wait = sleeper.second]() -> QCoro::Task<> {
            co_await clock.sleep(wait);
            woke.append(name);
        });
    }
    EXPECT_EQ(clock.pendingDurations(), (QList<std::chrono::milliseconds>{6s, 30s}));
    clock.advance(5s);
    EXPECT_TRUE(woke.isEmpty());
    // One step from 5 s to 65 s passes both deadlines, at 6 s and 30 s, and the clock stops at the
    // full 65 s, not at the last deadline.
    clock.advance(60s);
    EXPECT_EQ(woke, (QStringList{u"early"_s, u"late"_s}));
    EXPECT_EQ(clock.now(), start.addSecs(65));
}

TEST(AsyncModel, KeyedTaskRestartsOnlyWhenTheKeyChanges)
{
    ManualClock clock;
    KeyedTask<QString> task;
    Ending first = Ending::Running;
    Ending second = Ending::Running;

    EXPECT_TRUE(task.run(u"ws-1"_s, [&]() -> QCoro::Task<> { co_await sleepTwice(clock, 1h, 1h, first); }));
    // The same key leaves the running work alone and drops the new work unstarted; otherwise there
    // would be two sleepers below.
    EXPECT_FALSE(task.run(u"ws-1"_s, [&]() -> QCoro::Task<> { co_await sleepTwice(clock, 1h, 1h, second); }));
    EXPECT_EQ(clock.sleepers(), 1);

    // A new key cancels the work of the old one. The variable second can be used again, since the
    // refused call never wrote to it.
    EXPECT_TRUE(task.run(u"ws-2"_s, [&]() -> QCoro::Task<> { co_await sleepTwice(clock, 1h, 1h, second); }));
    EXPECT_TRUE(spinUntil([&] { return first == Ending::Cancelled; }));
    EXPECT_EQ(second, Ending::Running);
    EXPECT_EQ(task.key(), u"ws-2"_s);

    task.cancel();
    EXPECT_TRUE(spinUntil([&] { return second == Ending::Cancelled; }));
}

TEST(AsyncModel, TaskGroupFirstFailureCancelsTheRestAndWaitsForThem)
{
    ManualClock clock;
    Ending slow = Ending::Running;
    QString caught;
    bool done = false;
    CancelScope scope;
    scope.launch([&]() -> QCoro::Task<> {
        TaskGroup group;
        // This child has an hour to sleep and the clock moves by one second, so it can end only by
        // being cancelled.
        group.add([&]() -> QCoro::Task<> { co_await sleepTwice(clock, 1h, 1h, slow); });
        group.add([&]() -> QCoro::Task<> {
            co_await clock.sleep(1s);
            throw MessageError(u"hỏng"_s);
        });
        try {
            co_await group.wait();
        } catch (const Error& e) {
            caught = e.message();
            // Every child has ended by now: none outlives the locals it writes to.
            EXPECT_NE(slow, Ending::Running);
        }
        done = true;
    });
    clock.advance(1s);
    EXPECT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(caught, u"hỏng"_s);
    EXPECT_EQ(slow, Ending::Cancelled);
}

TEST(AsyncModel, TaskGroupEndsAsCancelledWhenItsParentIs)
{
    ManualClock clock;
    Ending a = Ending::Running;
    Ending outcome = Ending::Running;
    // Held by pointer so that the test can destroy the scope while the group is still waiting.
    auto scope = std::make_unique<CancelScope>();
    scope->launch([&]() -> QCoro::Task<> {
        // Waiting for all children does not shield them from the parent: its cancellation ends
        // them under this policy too.
        TaskGroup group(TaskGroup::Policy::WaitForAll);
        group.add([&]() -> QCoro::Task<> { co_await sleepTwice(clock, 1h, 1h, a); });
        try {
            co_await group.wait();
            outcome = Ending::Finished;
        } catch (const CancelledError&) {
            outcome = Ending::Cancelled;
        }
    });
    scope.reset();
    EXPECT_TRUE(spinUntil([&] { return outcome != Ending::Running; }));
    EXPECT_EQ(outcome, Ending::Cancelled);
    // Checked without another spin, because wait() lets the cancellation out only after the child
    // has ended.
    EXPECT_EQ(a, Ending::Cancelled);
}

TEST(AsyncModel, TaskGroupReturnsWhenAllChildrenSucceed)
{
    ManualClock clock;
    int sum = 0;
    bool done = false;
    CancelScope scope;
    scope.launch([&]() -> QCoro::Task<> {
        TaskGroup group;
        for (int i = 1; i <= 3; ++i) {
            // i is copied because each child reads it after its sleep, when the loop variable is
            // gone.
            group.add([&, i]() -> QCoro::Task<> {
                co_await clock.sleep(std::chrono::seconds(i));
                sum += i;
            });
        }
        co_await group.wait();
        done = true;
    });
    // The children sleep side by side, so the longest wait, 3 s, wakes all of them; one after
    // another they would need 1 + 2 + 3 = 6 s.
    clock.advance(3s);
    EXPECT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(sum, 6);
}
