/*
 * Runs child coroutines in a child cancel scope and lets a waiter sleep until the last one has
 * ended. add() counts a child in and launches it; the wrapper around the child records its failure
 * and counts it out; the last one out wakes wait(), which then reports the outcome. Group,
 * children and waiter share one State, so it stays valid whichever of them goes first.
 */
#include "taskgroup.h"

namespace marovelle {

struct TaskGroup::State {
    Policy policy;
    std::unique_ptr<CancelScope> scope;
    CancelToken parent;
    int pending = 0;
    std::exception_ptr firstFailure;
    std::function<void()> wakeWaiter;

    void childEnded()
    {
        if (--pending == 0 && wakeWaiter)
            std::exchange(wakeWaiter, nullptr)();
    }
};

TaskGroup::TaskGroup(Policy policy) : m_state(std::make_shared<State>())
{
    m_state->policy = policy;
    m_state->parent = CancelScope::current();
    m_state->scope = std::make_unique<CancelScope>(m_state->parent);
}

TaskGroup::~TaskGroup()
{
    m_state->scope->cancel();
}

void TaskGroup::add(std::function<QCoro::Task<>()> child)
{
    // Counted before the launch, so a child that ends inside launch() can't take the count below
    // zero.
    ++m_state->pending;
    m_state->scope->launch([state = m_state, child = std::move(child)]() -> QCoro::Task<> {
        try {
            co_await child();
        } catch (const CancelledError&) {
        } catch (...) {
            // Later failures are dropped, and a CancelledError never gets here, so siblings
            // cancelled below can't replace the real cause.
            if (!state->firstFailure)
                state->firstFailure = std::current_exception();
            if (state->policy == Policy::FirstFailureCancels)
                state->scope->cancel();
        }
        state->childEnded();
    });
}

QCoro::Task<> TaskGroup::wait()
{
    auto state = m_state;
    if (state->pending > 0) {
        // Deliberately not a Suspension: a cancelled parent must still wait for the children to unwind.
        struct AllEnded {
            std::shared_ptr<State> state;
            CancelToken scope = CancelScope::current();
            bool await_ready() const noexcept { return state->pending == 0; }
            void await_suspend(std::coroutine_handle<> h)
            {
                state->wakeWaiter = [h, scope = scope] {
                    // The waiter resumes inside the last child's call, so its own scope must be
                    // made current again first.
                    CurrentScopeGuard guard(scope);
                    h.resume();
                };
            }
            void await_resume() const noexcept {}
        };
        AllEnded allEnded{state};
        co_await allEnded;
    }
    if (state->parent && state->parent->isCancelled())
        throw CancelledError();
    if (state->firstFailure)
        std::rethrow_exception(state->firstFailure);
}

} // namespace marovelle
