#pragma once

#include "cancellation.h"
#include "error.h"
#include "errorreporting.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace marovelle {

namespace loadstate_detail {
template <typename T> struct TaskValue;
template <typename T> struct TaskValue<QCoro::Task<T>> { using type = T; };
// What run() hands back: the value, or none when the operation failed; for an operation without a value,
// whether it went through.
template <typename T> struct Outcome { using type = std::optional<T>; };
template <> struct Outcome<void> { using type = bool; };
} // namespace loadstate_detail

// What a view model shows while it works for the user: busy, and the text of the last failure. Every
// operation a view model starts goes through run(), which is the one place where
//  - busy is set for the operation and cleared on every way out of it;
//  - a failure is reported once under the operation's where-tag (ErrorReporting) and its text shown;
//  - a cancellation is neither reported nor shown, and run() does not return to its caller: it rethrows the
//    cancellation, so a caller's "none" always means a failure that was reported and shown.
// What a caller must do however its operation ends (let its own flag go, take back what it showed at once)
// sits in a scope guard, not after the run().
//
// run() also guards its owner: a view model's coroutine may keep touching its members after any run() it
// awaits, even when it runs in a scope that outlives the model (foundation/worklauncher.h). Once the
// state (a member of the model) is gone, run() does not return to its caller but ends the work as a
// cancellation, which the launching scope drops. Every wait of a view model's coroutine goes through run()
// or through launch() below, which is cancelled with the state.
//
// The operation itself must hold what it needs (services and ids captured by value), as it may run on after
// the model is gone.
class LoadState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)

public:
    // Whether the operation shows as busy: a refresh of a list already on screen does not.
    enum class Busy { Shown, Quiet };

    explicit LoadState(QObject* parent = nullptr);
    ~LoadState() override;

    bool isBusy() const { return m_busy > 0; }
    const std::optional<QString>& error() const { return m_error; }
    QString errorText() const { return m_error.value_or(QString()); }
    bool hasError() const { return m_error.has_value(); }
    // A refusal found before any work (a check of the user's input) shows here too, unreported.
    void setError(std::optional<QString> text);
    Q_INVOKABLE void clearError() { setError(std::nullopt); }

    // Runs op(), a callable returning a QCoro::Task. The value, or none (false for a Task<>) when it failed; a
    // cancellation ends the caller (busy is let go on the way out). A failure shows as `lead` followed by its
    // text (a lead says which step of a longer operation failed).
    //
    // Not a coroutine itself: it moves its arguments into the coroutine that does the work, so that the
    // temporaries of a caller's co_await expression (which GCC 12 may destroy twice) are left empty.
    template <typename Op>
    auto run(QString where, Op&& op, Busy busy = Busy::Shown, QString lead = {})
    {
        using Value = typename loadstate_detail::TaskValue<std::invoke_result_t<Op&>>::type;
        return runOwned<Value>(std::move(where), std::function<QCoro::Task<Value>()>(std::forward<Op>(op)), busy,
                               std::move(lead));
    }

    // Runs op() for a caller that deals with its failure itself: the value, or op's failure rethrown
    // unchanged, neither reported nor shown, and busy untouched. Like run(), it does not return to its
    // caller once the state is gone, but ends the work as a cancellation.
    template <typename Op>
    auto guarded(Op&& op)
    {
        using Value = typename loadstate_detail::TaskValue<std::invoke_result_t<Op&>>::type;
        return guardedOwned<Value>(std::function<QCoro::Task<Value>()>(std::forward<Op>(op)));
    }

    // Starts work owned by the model: cancelled when the state goes (with the model).
    void launch(std::function<QCoro::Task<>()> body) { m_scope.launch(std::move(body)); }

    // Holds busy while it lives (for a load of several steps), and lets go at most once, only while the state
    // still exists.
    class BusyHold {
    public:
        BusyHold(LoadState* state, bool shown);
        ~BusyHold() { release(); }
        BusyHold(BusyHold&& other) noexcept;
        BusyHold& operator=(BusyHold&&) = delete;
        BusyHold(const BusyHold&) = delete;
        BusyHold& operator=(const BusyHold&) = delete;
        void release();

    private:
        QPointer<LoadState> m_state;
        bool m_held;
    };
    [[nodiscard]] BusyHold holdBusy(Busy busy = Busy::Shown) { return BusyHold(this, busy == Busy::Shown); }

Q_SIGNALS:
    void busyChanged();
    void errorChanged();

private:
    template <typename Value>
    QCoro::Task<typename loadstate_detail::Outcome<Value>::type> runOwned(QString where,
                                                                          std::function<QCoro::Task<Value>()> op,
                                                                          Busy busy, QString lead);

    template <typename Value> QCoro::Task<Value> guardedOwned(std::function<QCoro::Task<Value>()> op);

    void changeBusy(int delta);

    int m_busy = 0;
    std::optional<QString> m_error;
    CancelScope m_scope; // last: cancelled first, while what its work touches still exists
};

template <typename Value>
QCoro::Task<typename loadstate_detail::Outcome<Value>::type>
LoadState::runOwned(QString where, std::function<QCoro::Task<Value>()> op, Busy busy, QString lead)
{
    using Result = typename loadstate_detail::Outcome<Value>::type;
    const QPointer<LoadState> alive(this);
    BusyHold hold(this, busy == Busy::Shown);
    Result result{};
    try {
        auto work = op();
        if constexpr (std::is_void_v<Value>) {
            co_await std::move(work);
            result = true;
        } else {
            result = co_await std::move(work);
        }
    } catch (const CancelledError&) {
        // Neither reported nor shown, and no caller goes on as if it had failed.
        throw;
    } catch (const std::exception& e) {
        ErrorReporting::report(e, where);
        if (!alive)
            throw CancelledError();
        setError(lead + describeException(e));
    }
    // Whoever awaits this is the state's owner: it must not resume once the state is gone.
    if (!alive)
        throw CancelledError();
    hold.release();
    co_return result;
}

template <typename Value>
QCoro::Task<Value> LoadState::guardedOwned(std::function<QCoro::Task<Value>()> op)
{
    const QPointer<LoadState> alive(this);
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<Value>, bool, Value>> result;
    try {
        auto work = op();
        if constexpr (std::is_void_v<Value>) {
            co_await std::move(work);
            result = true;
        } else {
            result = co_await std::move(work);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Whoever awaits this is the state's owner: it must not resume once the state is gone.
    if (!alive)
        throw CancelledError();
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<Value>)
        co_return std::move(*result);
}

namespace loadstate_detail {
// Runs op() and hands back its value (true for a Task<>); a failure goes to onFailure and gives none (false for a
// Task<>); a cancellation still ends the caller.
template <typename Value>
QCoro::Task<typename Outcome<Value>::type> handledOwned(std::function<QCoro::Task<Value>()> op,
                                                        std::function<void(const std::exception&)> onFailure)
{
    try {
        auto work = op();
        if constexpr (std::is_void_v<Value>) {
            co_await std::move(work);
            co_return true;
        } else {
            co_return co_await std::move(work);
        }
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& e) {
        onFailure(e);
    }
    co_return {};
}
} // namespace loadstate_detail

// Runs op() for a value that the screen can do without (a catalog, a hint): a failure gives none (false for
// a Task<>), neither shown nor reported, so the next load asks again; a cancellation still ends the caller.
template <typename Value>
QCoro::Task<typename loadstate_detail::Outcome<Value>::type> optionallyOwned(std::function<QCoro::Task<Value>()> op)
{
    return loadstate_detail::handledOwned<Value>(std::move(op), [](const std::exception&) {});
}

// Runs op() for work that has no screen to show its failure on (a notification being opened, a background
// refresh): a failure is reported once under `where` and gives none (false for a Task<>); a cancellation
// still ends the caller.
template <typename Value>
QCoro::Task<typename loadstate_detail::Outcome<Value>::type>
reportedOwned(QString where, std::function<QCoro::Task<Value>()> op, Extras extras)
{
    return loadstate_detail::handledOwned<Value>(
        std::move(op), [where = std::move(where), extras = std::move(extras)](const std::exception& e) {
            ErrorReporting::report(e, where, extras);
        });
}

// What failureOf() hands back: the failure of the operation, or none.
struct Failure {
    std::exception_ptr error;
    explicit operator bool() const { return bool(error); }
    [[noreturn]] void rethrow() const { std::rethrow_exception(error); }
    // What the user is shown of it, as run() shows a failure.
    QString text() const;
};

// Runs op() and hands back its failure (none when it went through) for the caller to deal with later, as one
// request of several that must all be heard before any failure counts; a cancellation still ends the caller.
inline QCoro::Task<Failure> failureOfOwned(std::function<QCoro::Task<>()> op)
{
    try {
        auto work = op();
        co_await std::move(work);
    } catch (const CancelledError&) {
        throw;
    } catch (...) {
        co_return Failure{std::current_exception()};
    }
    co_return Failure{};
}

// Awaits the work of another object that may go away meanwhile (its LoadState then ends the work as a
// cancellation): true when the work ran to its end, false when it was cut short that way. The caller goes
// on, touching only what it holds; a cancellation of the caller's own work still ends the caller.
inline QCoro::Task<bool> unlessOwnerGoneOwned(std::function<QCoro::Task<>()> op)
{
    try {
        auto work = op();
        co_await std::move(work);
        co_return true;
    } catch (const CancelledError&) {
        if (const CancelToken own = CancelScope::current(); own && own->isCancelled())
            throw;
    }
    co_return false;
}

// The helpers above take their arguments into the coroutine by moving them, as LoadState::run() does.
template <typename Op>
auto optionally(Op&& op)
{
    using Value = typename loadstate_detail::TaskValue<std::invoke_result_t<Op&>>::type;
    return optionallyOwned<Value>(std::function<QCoro::Task<Value>()>(std::forward<Op>(op)));
}
template <typename Op>
auto reported(QString where, Op&& op, Extras extras = {})
{
    using Value = typename loadstate_detail::TaskValue<std::invoke_result_t<Op&>>::type;
    return reportedOwned<Value>(std::move(where), std::function<QCoro::Task<Value>()>(std::forward<Op>(op)),
                                std::move(extras));
}
template <typename Op>
auto failureOf(Op&& op)
{
    return failureOfOwned(std::function<QCoro::Task<>()>(std::forward<Op>(op)));
}
template <typename Op>
auto unlessOwnerGone(Op&& op)
{
    return unlessOwnerGoneOwned(std::function<QCoro::Task<>()>(std::forward<Op>(op)));
}

} // namespace marovelle
