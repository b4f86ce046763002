#pragma once

// Shared helpers of the test programs.

#include <QCoroTask>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QEventLoop>

#include <exception>
#include <optional>

#include <QString>

#include <ostream>

// Readable QString values in GoogleTest failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& value, std::ostream* out)
{
    *out << '"' << value.toStdString() << '"';
}
QT_END_NAMESPACE

namespace marovelle::testing {

// Runs a coroutine to its end on the event loop and returns its value (or rethrows its error).
// (QCoro::waitFor of QCoro 0.8 never returns when the coroutine throws, so it is not used.)
template<typename T>
T await(QCoro::Task<T>&& task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, int, T>> value;
    auto run = [&](QCoro::Task<T> work) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await work;
                value = 0;
            } else {
                value = co_await work;
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    run(std::move(task));
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*value);
}

// Processes events until the condition holds or the time is up; returns the condition.
template<typename Condition>
bool spinUntil(Condition condition, int timeoutMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

} // namespace marovelle::testing
