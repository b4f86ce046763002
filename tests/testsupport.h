#pragma once

// Shared helpers of the test programs.

#include <QCoroTask>
#include <QElapsedTimer>
#include <QCoreApplication>

namespace marovelle::testing {

// Runs a coroutine to its end on the event loop and returns its value (or rethrows its error).
template<typename T>
T await(QCoro::Task<T>&& task)
{
    if constexpr (std::is_void_v<T>)
        QCoro::waitFor(std::move(task));
    else
        return QCoro::waitFor(std::move(task));
}

// Processes events until the condition holds or the time is up; returns the condition.
template<typename Condition>
bool spinUntil(Condition condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

} // namespace marovelle::testing
