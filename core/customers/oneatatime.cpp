/*
 * Serialises coroutines with a busy flag and a list of suspended waiters that check the flag again
 * whenever a turn ends.
 */
#include "oneatatime.h"

namespace marovelle {

QCoro::Task<> OneAtATime::acquire(std::shared_ptr<OneAtATime> queue)
{
    while (queue->busy) {
        Suspension turn([queue](Suspension::Completion done) { queue->waiting.append(std::move(done)); }, {});
        co_await turn;
    }
    queue->busy = true;
}

QCoro::Task<> OneAtATime::inTurn(std::shared_ptr<OneAtATime> queue, std::function<QCoro::Task<>()> work)
{
    co_await acquire(queue);
    struct Turn {
        std::shared_ptr<OneAtATime> queue;
        ~Turn() { queue->release(); }
    } turn{queue};
    co_await work();
}

void OneAtATime::release()
{
    busy = false;
    // The list is emptied before the loop, since a woken waiter that finds the turn taken appends
    // itself again.
    for (const Suspension::Completion& done : std::exchange(waiting, {}))
        done();
}

} // namespace marovelle
