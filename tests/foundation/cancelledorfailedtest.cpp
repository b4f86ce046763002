/*
 * Sends the same four endings through rethrowIfCancelled(), isCancellation() and bestEffort() and
 * checks that they agree on which one is a cancellation. work() produces the ending, and handled()
 * plays a caller with a catch block. A cancellation must travel on, while any other failure
 * becomes a plain result for the caller to deal with.
 */
#include "foundation/cancelledorfailed.h"
#include "foundation/error.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;

namespace {

enum class WorkEnding { Done, Error, OtherException, Cancelled };

QCoro::Task<> work(WorkEnding ending)
{
    switch (ending) {
    case WorkEnding::Done:
        // This co_return makes the function a coroutine, so the exceptions below are stored in the
        // task and come out where it is awaited, not at the call.
        co_return;
    case WorkEnding::Error:
        throw MessageError(u"Máy chủ đang bận"_s);
    case WorkEnding::OtherException:
        throw std::runtime_error("bad reply");
    case WorkEnding::Cancelled:
        throw CancelledError();
    }
}

// What a handler written with rethrowIfCancelled() does with each ending: "handled" or "cancelled".
QString handled(WorkEnding ending)
{
    try {
        auto running = work(ending);
        await(std::move(running));
        return u"done"_s;
    } catch (const std::exception&) {
        try {
            // It takes no argument and works on the exception being handled, so it belongs inside
            // a catch block. It returns normally for other failures, which then reach the last
            // return.
            rethrowIfCancelled();
        } catch (const CancelledError&) {
            return u"cancelled"_s;
        }
        return u"handled"_s;
    }
}

} // namespace

TEST(CancelledOrFailed, OnlyACancellationGoesOnUpEveryOtherFailureIsTheCallers) {
    const struct {
        const char* name;
        WorkEnding ending;
        QString handler;
        bool isCancellation;
        std::optional<bool> bestEffort; // nullopt: the cancellation ends the caller
    } cases[] = {
        {"success", WorkEnding::Done, u"done"_s, false, true},
        {"an error", WorkEnding::Error, u"handled"_s, false, false},
        {"any other failure", WorkEnding::OtherException, u"handled"_s, false, false},
        {"a cancellation", WorkEnding::Cancelled, u"cancelled"_s, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(handled(c.ending), c.handler);

        // Stays null after a success, and a null pointer must not count as a cancellation.
        std::exception_ptr caught;
        try {
            auto running = work(c.ending);
            await(std::move(running));
        } catch (...) {
            caught = std::current_exception();
        }
        EXPECT_EQ(isCancellation(caught), c.isCancellation);

        std::optional<bool> succeeded;
        bool cancelled = false;
        try {
            // Awaiting consumes the task, so each check starts a new one.
            auto running = work(c.ending);
            // Gives true for success and false for a failure; a cancellation throws and leaves
            // succeeded empty.
            succeeded = await(bestEffort(std::move(running)));
        } catch (const CancelledError&) {
            cancelled = true;
        }
        EXPECT_EQ(succeeded, c.bestEffort);
        EXPECT_EQ(cancelled, !c.bestEffort.has_value());
    }
}
