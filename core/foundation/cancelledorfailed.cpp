/*
 * Tells cancellations from other failures by rethrowing the exception and seeing which catch
 * clause takes it.
 */
#include "cancelledorfailed.h"

#include "error.h"

namespace marovelle {

void rethrowIfCancelled()
{
    try {
        // A bare throw needs an exception being handled; without one it ends the program through
        // std::terminate.
        throw;
    } catch (const CancelledError&) {
        throw;
    } catch (...) {
    }
}

bool isCancellation(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const CancelledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

QCoro::Task<bool> bestEffort(QCoro::Task<> work)
{
    try {
        co_await std::move(work);
        co_return true;
    } catch (const CancelledError&) {
        // Caught ahead of std::exception, its base, or a cancellation would come back as false.
        throw;
    } catch (const std::exception&) {
        co_return false;
    }
}

} // namespace marovelle
