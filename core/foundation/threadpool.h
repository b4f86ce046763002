#pragma once

#include "cancellation.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace marovelle {

// Runs pure, heavy work (decoding, encoding, hashing, file I/O of caches) on the global thread pool and
// resumes the awaiting coroutine on its own thread. The wait is a Suspension: when the current scope is
// cancelled the caller stops waiting at once with CancelledError, while the work itself runs to its end and
// its result is dropped, so `work` must own everything it touches (capture by value).
// An exception thrown by `work` is rethrown to the caller.
//
// Start the task in its own statement and await the named task (GCC 12 destroys a lambda built inside a
// co_await expression twice; see the toolchain pitfalls in the README):
//     auto decoding = onThreadPool([bytes] { return decodePicture(bytes); });
//     QImage image = co_await std::move(decoding);
template<typename Work>
auto onThreadPool(Work work) -> QCoro::Task<std::invoke_result_t<Work>>
{
    using T = std::invoke_result_t<Work>;
    static_assert(!std::is_void_v<T>, "return a value from thread-pool work");

    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };

    CancelScope::throwIfCancelled();
    QFuture<Outcome> future = QtConcurrent::run([work = std::move(work)]() mutable {
        Outcome outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    });

    // A watcher made on this thread hears of the end through a posted event, so the coroutine resumes here
    // from the event loop, never inside the pool thread nor inside a signal of an object it then destroys.
    // (Qt 6.4's `then` with a context object crashed now and then in starting its own continuation when the
    // work had ended before, under load.)
    Suspension finished(
        [future](Suspension::Completion done) mutable {
            auto* watcher = new QFutureWatcher<Outcome>();
            QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done] {
                watcher->deleteLater();
                done();
            });
            watcher->setFuture(future);
        },
        {});
    co_await finished;

    Outcome outcome = future.result();
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return std::move(*outcome.value);
}

} // namespace marovelle
