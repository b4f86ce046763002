#pragma once

#include "error.h"

#include <QCoroTask>

#include <coroutine>
#include <functional>
#include <map>
#include <memory>

namespace marovelle {

// Shared flag of one unit of work. Awaiters hold it, so they can still see "cancelled" after the scope that
// owned the work (and the object that owned the scope) is gone.
class CancelState {
public:
    bool isCancelled() const { return m_cancelled; }

    // Runs every registered callback once; later registrations run at once.
    void cancel();

    // Returns an id for removeCallback; -1 when the callback already ran because the state was cancelled.
    int onCancel(std::function<void()> callback);
    void removeCallback(int id);

private:
    bool m_cancelled = false;
    int m_nextId = 0;
    std::map<int, std::function<void()>> m_callbacks;
};

using CancelToken = std::shared_ptr<CancelState>;

// The owner of some asynchronous work (a view model, a screen controller, a loop). Work started with
// launch() runs "inside" the scope: every wait it reaches (network reply, sleep, signal) ends with
// CancelledError as soon as the scope is cancelled or destroyed. Resumption after a cancellation is posted to
// the event loop, so a coroutine never runs while its owner is half destroyed, and the first thing it does
// is throw, so it never touches that owner afterwards.
class CancelScope {
public:
    CancelScope();
    // A child scope: cancelled with its parent, or on its own.
    explicit CancelScope(const CancelToken& parent);
    ~CancelScope();
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

    void cancel();
    bool isCancelled() const { return m_token->isCancelled(); }
    const CancelToken& token() const { return m_token; }

    // Starts body at once within this scope. A CancelledError ending it is dropped; any other escaping
    // exception is logged (features catch and report their own errors before that).
    void launch(std::function<QCoro::Task<>()> body);

    // The scope of the code running now, or null outside any launched work (tests, start-up code).
    static CancelToken current();
    // Throws CancelledError when the current work has been cancelled.
    static void throwIfCancelled();

private:
    CancelToken m_token;
    CancelToken m_parent;
    int m_parentCallback = -1;
};

// Makes `token` the current scope while it lives; restores the previous one. Every resumption of a
// coroutine from one of our awaiters runs under such a guard, which is how the scope follows the work across
// suspensions without being passed as an argument.
class CurrentScopeGuard {
public:
    explicit CurrentScopeGuard(CancelToken token);
    ~CurrentScopeGuard();
    CurrentScopeGuard(const CurrentScopeGuard&) = delete;
    CurrentScopeGuard& operator=(const CurrentScopeGuard&) = delete;

private:
    CancelToken m_previous;
};

// The one suspension primitive of the program. `arm` starts the wait and must call the given completion
// (once or more; only the first counts) when it is over; `abort` stops the underlying operation when the
// current scope is cancelled first. Completion may come synchronously from inside abort().
class Suspension {
public:
    using Completion = std::function<void()>;
    Suspension(std::function<void(Completion)> arm, std::function<void()> abort);

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle);
    void await_resume();

private:
    struct State;
    std::function<void(Completion)> m_arm;
    std::function<void()> m_abort;
    std::shared_ptr<State> m_state;
};

} // namespace marovelle
