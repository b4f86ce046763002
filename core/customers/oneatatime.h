#pragma once

#include "foundation/cancellation.h"

#include <QCoroTask>
#include <QList>

#include <functional>

#include <memory>

namespace marovelle {

// Saves of one kind in the order they were started: each awaits its turn, runs, and hands the turn on. It
// lives as long as the saves that use it, which may outlive the screen that started them.
struct OneAtATime {
    bool busy = false;
    QList<Suspension::Completion> waiting;

    static QCoro::Task<> acquire(std::shared_ptr<OneAtATime> queue);
    // Runs work in its turn, and hands the turn on however the work ends.
    static QCoro::Task<> inTurn(std::shared_ptr<OneAtATime> queue, std::function<QCoro::Task<>()> work);
    // Wakes every waiter: the first to run takes the turn and the others queue again (a cancelled waiter's
    // completion does nothing, so waking only one could leave the rest asleep).
    void release();
};

} // namespace marovelle
