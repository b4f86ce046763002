#pragma once

#include <QCoroTask>

#include <exception>

namespace marovelle {

// Telling a cancellation from a failure. A cancellation means the work's owner is going away: it goes on up the
// stack untouched, so that nothing after it runs on a half-gone object. Any other failure is the caller's to
// handle. These are the only places outside the foundation's own runners that look for CancelledError.

// Inside a catch block: rethrows the exception being handled when it is a cancellation, else returns.
void rethrowIfCancelled();

// Whether a caught exception is a cancellation (for a handler that must clean up either way and then rethrow
// only the cancellation).
bool isCancellation(const std::exception_ptr& error);

// Awaits work whose failure the caller can live with (a message that may never arrive, a notification that
// cannot be made): a cancellation still ends the caller, any other failure is dropped. True when it succeeded.
// Name the task before awaiting this (`auto sending = send(m); co_await bestEffort(std::move(sending));`).
QCoro::Task<bool> bestEffort(QCoro::Task<> work);

} // namespace marovelle
