/*
 * Checks how LoadState runs an operation for a model: it tracks busy, keeps the text of a failure,
 * reports it, and stops the model's coroutine once the state is gone. The operations wait at a
 * CallGate, so a test can look at the state, or destroy it, while they are under way and then let
 * them end. run() handles a failure itself, guarded() hands it back to the caller, and
 * optionally() turns it into an empty value. A ReportCapture shows which failures were reported.
 */
#include "foundation/loadstate.h"
#include "fakes/callgate.h"
#include "fakes/reportcapture.h"
#include "foundation/error.h"
#include "foundation/worklauncher.h"
#include "testsupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;

namespace {

enum class OperationEnd { Value, Error, OtherException, Cancelled };

// An operation that waits at the gate, then ends as told; it holds the gate and the ending itself, as an
// operation that may outlive its model must.
auto operation(std::shared_ptr<fakes::CallGate> gate, OperationEnd ending) {
    // The captures live in the lambda object and not in the coroutine, so whoever calls it must
    // keep the lambda alive until the task has ended.
    return [gate, ending]() -> QCoro::Task<int> {
        co_await gate->pass();
        switch (ending) {
        case OperationEnd::Value:
            co_return 7;
        case OperationEnd::Error:
            throw MessageError(u"Máy chủ đang bận"_s);
        case OperationEnd::OtherException:
            throw std::runtime_error("bad reply");
        case OperationEnd::Cancelled:
            throw CancelledError();
        }
        // None of the four endings gets here; this gives the path after the switch a result.
        co_return 0;
    };
}

} // namespace

TEST(LoadState, EveryEndingClearsBusyAndOnlyFailuresAreShownAndReportedOnce) {
    const struct {
        const char* name;
        OperationEnd ending;
        std::optional<int> result;
        QString shown;
        int reports;
        // Has a default so that the rows without a prefix can leave it out.
        QString prefix = {};
    } cases[] = {
        {"a value", OperationEnd::Value, 7, {}, 0},
        {"an error with its message", OperationEnd::Error, std::nullopt, u"Máy chủ đang bận"_s, 1},
        {"any other failure", OperationEnd::OtherException, std::nullopt, u"bad reply"_s, 1},
        {"a cancellation", OperationEnd::Cancelled, std::nullopt, {}, 0},
        {"an error after what failed", OperationEnd::Error, std::nullopt, u"Không lưu được: Máy chủ đang bận"_s, 1,
         u"Không lưu được: "_s},
        {"a value, with a prefix ready", OperationEnd::Value, 7, {}, 0, u"Không lưu được: "_s},
        {"a cancellation, with a prefix ready", OperationEnd::Cancelled, std::nullopt, {}, 0, u"Không lưu được: "_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so the counts start from zero.
        fakes::ReportCapture reports;
        LoadState state;
        QSignalSpy busy(&state, &LoadState::busyChanged);
        auto gate = std::make_shared<fakes::CallGate>();
        // With the gate closed, run() stops inside the operation and busy can be checked before it
        // ends.
        gate->close();
        auto running = state.run(u"Where.op"_s, operation(gate, c.ending), LoadState::Busy::Shown, c.prefix);
        EXPECT_TRUE(state.isBusy());
        gate->open();
        if (c.ending == OperationEnd::Cancelled) {
            // Not "none" as for a failure: the caller ends with the cancellation.
            EXPECT_THROW(await(std::move(running)), CancelledError);
        } else {
            EXPECT_EQ(await(std::move(running)), c.result);
        }
        EXPECT_FALSE(state.isBusy());
        // One change to busy and one back, whatever the ending.
        EXPECT_EQ(busy.size(), 2);
        // A failure shows the prefix followed by its message; a value or a cancellation shows
        // nothing, even with a prefix ready.
        EXPECT_EQ(state.errorText(), c.shown);
        ASSERT_EQ(reports.entries().size(), c.reports);
        if (c.reports) {
            EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"Where.op"_s);
        }
    }
}

TEST(LoadState, AQuietOperationAndOverlappingOnesKeepBusyRight) {
    LoadState state;
    auto gate = std::make_shared<fakes::CallGate>();
    gate->close();
    auto quiet = state.run(u"Where.quiet"_s, operation(gate, OperationEnd::Value), LoadState::Busy::Quiet);
    // The quiet operation is already under way, yet it does not count as busy.
    EXPECT_FALSE(state.isBusy());
    auto first = state.run(u"Where.first"_s, operation(gate, OperationEnd::Value));
    auto second = state.run(u"Where.second"_s, operation(gate, OperationEnd::Error));
    // Lets the first operation end while the second still waits at the gate.
    gate->release(1);
    EXPECT_EQ(await(std::move(first)), 7);
    // The end of one operation must not clear busy for the other, so a single flag set and cleared
    // by each would fail here.
    EXPECT_TRUE(state.isBusy()) << "the second still runs";
    gate->open();
    EXPECT_EQ(await(std::move(second)), std::nullopt);
    EXPECT_EQ(await(std::move(quiet)), 7);
    EXPECT_FALSE(state.isBusy());
}

// A model's coroutine awaiting its own state, started where it outlives the model.
class Model : public QObject {
public:
    QCoro::Task<> change(std::shared_ptr<fakes::CallGate> gate, OperationEnd ending) {
        // There is no check after the wait that the model still exists: run() must not return here
        // once m_state has been destroyed with it.
        const std::optional<int> value = co_await m_state.run(u"Model.change"_s, operation(gate, ending));
        applied = value.value_or(-1); // after the wait: only while the model lives
    }
    // Gets the operation's value, or -1 when run() returned none because of a failure.
    int applied = 0;
    LoadState m_state;
};

TEST(LoadState, WorkThatOutlivesItsModelEndsAtTheModelsNextStepButStillReportsItsFailure) {
    for (const OperationEnd ending : {OperationEnd::Value, OperationEnd::Error, OperationEnd::Cancelled}) {
        SCOPED_TRACE(int(ending));
        fakes::ReportCapture reports;
        auto gate = std::make_shared<fakes::CallGate>();
        gate->close();
        auto model = std::make_unique<Model>();
        bool ended = false;
        bool resumedPastTheModel = false;
        // Launched outside the model, so destroying the model does not cancel this coroutine
        // directly. It captures a plain pointer, which dangles after the reset below.
        processWorkLauncher().launch([&, model = model.get()]() -> QCoro::Task<> {
            // A local's destructor runs however the coroutine ends, so the flag is set even if the
            // line after the wait is never reached.
            struct Ended {
                bool& flag;
                ~Ended() { flag = true; }
            } mark{ended};
            co_await model->change(gate, ending);
            resumedPastTheModel = true;
        });
        // The model goes before the gate opens, so the operation ends with nobody left to receive
        // its result.
        model.reset();
        gate->open();
        ASSERT_TRUE(spinUntil([&] { return ended; }));
        EXPECT_FALSE(resumedPastTheModel);
        // The operation itself runs to its end, so its error is still reported although there is
        // no state left to show it.
        EXPECT_EQ(reports.entries().size(), ending == OperationEnd::Error ? 1 : 0);
    }
}

TEST(LoadState, WorkOwnedByTheStateEndsWithIt) {
    auto gate = std::make_shared<fakes::CallGate>();
    gate->close();
    auto state = std::make_unique<LoadState>();
    bool ended = false;
    bool pastTheWait = false;
    state->launch([&, gate]() -> QCoro::Task<> {
        struct Ended {
            bool& flag;
            ~Ended() { flag = true; }
        } mark{ended};
        // The gate is never opened, so only the destruction of the state can end this wait.
        co_await gate->pass();
        pastTheWait = true;
    });
    state.reset();
    ASSERT_TRUE(spinUntil([&] { return ended; }));
    EXPECT_FALSE(pastTheWait);
}

TEST(LoadState, OptionalValuesAndCallbacksOfGoneObjects) {
    fakes::ReportCapture reports;
    // This gate is not closed, so the operations pass it without being released.
    auto gate = std::make_shared<fakes::CallGate>();
    EXPECT_EQ(await(optionally(operation(gate, OperationEnd::Error))), std::nullopt);
    EXPECT_EQ(await(optionally(operation(gate, OperationEnd::Value))), 7);
    EXPECT_TRUE(reports.entries().isEmpty()) << "a value the screen can do without fails silently";

    int calls = 0;
    auto context = std::make_unique<QObject>();
    auto callback = whileAlive(context.get(), [&](int by) { calls += by; });
    callback(2);
    context.reset();
    // The wrapped callback does nothing once its context is gone; otherwise the sum would be 7.
    callback(5);
    EXPECT_EQ(calls, 2);
}

TEST(LoadState, AGuardedOperationHandsItsFailureBackUntouchedAndEndsOnceItsModelIsGone) {
    // Nothing is the starting value and remains if neither a value nor a MessageError reaches the
    // coroutine.
    enum class Seen { Value, Failure, Nothing };
    const struct {
        const char* name;
        OperationEnd ending;
        bool modelGoes;
        Seen seen;
    } cases[] = {
        {"a value", OperationEnd::Value, false, Seen::Value},
        {"an error, rethrown as it is", OperationEnd::Error, false, Seen::Failure},
        {"a cancellation ends the caller", OperationEnd::Cancelled, false, Seen::Nothing},
        {"a value after the model went", OperationEnd::Value, true, Seen::Nothing},
        {"an error after the model went", OperationEnd::Error, true, Seen::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::ReportCapture reports;
        auto gate = std::make_shared<fakes::CallGate>();
        gate->close();
        auto state = std::make_unique<LoadState>();
        bool ended = false;
        Seen seen = Seen::Nothing;
        processWorkLauncher().launch([&, state = state.get(), gate, ending = c.ending]() -> QCoro::Task<> {
            struct Ended {
                bool& flag;
                ~Ended() { flag = true; }
            } mark{ended};
            // Only MessageError is caught, so a cancellation passes through and leaves seen at
            // Nothing.
            try {
                auto call = state->guarded(operation(gate, ending));
                EXPECT_EQ(co_await std::move(call), 7);
                seen = Seen::Value;
            } catch (const MessageError& e) {
                EXPECT_EQ(e.message(), u"Máy chủ đang bận"_s);
                seen = Seen::Failure;
            }
        });
        // Unlike run(), guarded() does not make the state busy while its operation waits.
        EXPECT_FALSE(state->isBusy());
        if (c.modelGoes)
            state.reset();
        gate->open();
        ASSERT_TRUE(spinUntil([&] { return ended; }));
        EXPECT_EQ(seen, c.seen);
        // Empty in the cases where the model went. Where it remains, the failure was handed to the
        // caller and not kept in the state.
        if (state) {
            EXPECT_FALSE(state->hasError());
        }
        // Nor is the failure reported here, since that is left to the caller who received it.
        EXPECT_TRUE(reports.entries().isEmpty());
    }
}

TEST(LoadState, AStepOfALongerOperationShowsItsLeadAndAHeardFailureItsText) {
    fakes::ReportCapture reports;
    LoadState state;
    auto gate = std::make_shared<fakes::CallGate>();
    EXPECT_EQ(await(state.run(u"Where.step"_s, operation(gate, OperationEnd::Error), LoadState::Busy::Shown,
                              u"Bước hai: "_s)),
              std::nullopt);
    EXPECT_EQ(state.errorText(), u"Bước hai: Máy chủ đang bận"_s);
    ASSERT_EQ(reports.entries().size(), 1);

    // failureOf() awaits the work and returns its failure as a value, so no catch block is needed.
    const Failure heard = await(failureOf([gate]() -> QCoro::Task<> {
        // The operation is kept in a named variable so that its captures live until the wait is
        // over.
        auto step = operation(gate, OperationEnd::Error);
        co_await step();
    }));
    EXPECT_EQ(heard.text(), u"Máy chủ đang bận"_s);
    // The one entry is still that of run() above.
    EXPECT_EQ(reports.entries().size(), 1) << "a heard failure is the caller's to report";
}
