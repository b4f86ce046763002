#include "cancellation.h"
#include "launchedwork.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcTasks, "marovelle.tasks", QtInfoMsg)

namespace marovelle {

namespace {
thread_local CancelToken t_current;
std::atomic<int> runningLaunches{0};

// Counts one launched piece of work for as long as its coroutine frame exists.
struct RunningWork {
    RunningWork() { ++runningLaunches; }
    ~RunningWork() { --runningLaunches; }
    RunningWork(const RunningWork&) = delete;
    RunningWork& operator=(const RunningWork&) = delete;
};
} // namespace

void CancelState::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    // Callbacks may register or remove others (a child scope cancelling its own awaiters), so take them out
    // of the table first.
    auto callbacks = std::exchange(m_callbacks, {});
    for (auto& [id, callback] : callbacks)
        callback();
}

int CancelState::onCancel(std::function<void()> callback)
{
    if (m_cancelled) {
        callback();
        return -1;
    }
    const int id = m_nextId++;
    m_callbacks.emplace(id, std::move(callback));
    return id;
}

void CancelState::removeCallback(int id)
{
    m_callbacks.erase(id);
}

CancelScope::CancelScope() : m_token(std::make_shared<CancelState>()) {}

CancelScope::CancelScope(const CancelToken& parent) : m_token(std::make_shared<CancelState>()), m_parent(parent)
{
    if (m_parent) {
        std::weak_ptr<CancelState> child = m_token;
        m_parentCallback = m_parent->onCancel([child] {
            if (auto c = child.lock())
                c->cancel();
        });
    }
}

CancelScope::~CancelScope()
{
    if (m_parent && m_parentCallback >= 0)
        m_parent->removeCallback(m_parentCallback);
    m_token->cancel();
}

void CancelScope::cancel()
{
    m_token->cancel();
}

void CancelScope::launch(std::function<QCoro::Task<>()> body)
{
    CurrentScopeGuard guard(m_token);
    // The wrapper owns body, so a lambda's captures outlive every suspension of the coroutine it started.
    [](std::function<QCoro::Task<>()> work) -> QCoro::Task<> {
        const RunningWork running;
        try {
            co_await work();
        } catch (const CancelledError&) {
        } catch (const std::exception& e) {
            qCWarning(lcTasks) << "unhandled error in background work:" << describeException(e);
        }
    }(std::move(body));
}

int runningLaunchedWork()
{
    return runningLaunches.load();
}

namespace {
// Never destroyed by itself (no cancellation from a static destructor, after the application object is
// gone): the program cancels it on its way out.
std::unique_ptr<CancelScope>& processScopeSlot()
{
    static auto* slot = new std::unique_ptr<CancelScope>(std::make_unique<CancelScope>());
    return *slot;
}
} // namespace

CancelScope& processScope()
{
    return *processScopeSlot();
}

void cancelProcessWork()
{
    // The work of the old scope sees the cancellation through its token; the scope object is not needed.
    std::exchange(processScopeSlot(), std::make_unique<CancelScope>()).reset();
}

bool letLaunchedWorkEnd(std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    QThreadPool* pool = QThreadPool::globalInstance();
    for (;;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (runningLaunches == 0 && pool->activeThreadCount() == 0)
            break;
        if (deadline.hasExpired())
            return false;
        // What the work waits for (a thread-pool result, a reply, a posted resumption) comes as events: take
        // them as they come for a moment, without spinning.
        pool->waitForDone(5);
        QEventLoop pause;
        QTimer::singleShot(5, &pause, &QEventLoop::quit);
        pause.exec();
    }
    // What the last of them posted on their way out (deferred deletes, queued resumptions of nothing).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return runningLaunches == 0;
}

CancelToken CancelScope::current()
{
    return t_current;
}

void CancelScope::throwIfCancelled()
{
    if (t_current && t_current->isCancelled())
        throw CancelledError();
}

CurrentScopeGuard::CurrentScopeGuard(CancelToken token) : m_previous(std::exchange(t_current, std::move(token))) {}

CurrentScopeGuard::~CurrentScopeGuard()
{
    t_current = std::move(m_previous);
}

struct Suspension::State {
    std::coroutine_handle<> handle;
    CancelToken token;
    int cancelId = -1;
    bool resumed = false;
    bool arming = false;
    bool completedWhileArming = false;

    void resumeNow()
    {
        CurrentScopeGuard guard(token);
        handle.resume();
    }
};

Suspension::Suspension(std::function<void(Completion)> arm, std::function<void()> abort)
    : m_arm(std::move(arm)), m_abort(std::move(abort)), m_state(std::make_shared<State>())
{
}

bool Suspension::await_suspend(std::coroutine_handle<> handle)
{
    auto state = m_state;
    state->handle = handle;
    state->token = CancelScope::current();

    auto complete = [weak = std::weak_ptr<State>(state)] {
        auto s = weak.lock();
        if (!s || s->resumed)
            return;
        s->resumed = true;
        if (s->token && s->cancelId >= 0)
            s->token->removeCallback(s->cancelId);
        if (s->arming) {
            // Finished before the coroutine was even suspended: let await_suspend decline to suspend
            // instead of resuming a frame from inside its own await_suspend.
            s->completedWhileArming = true;
            return;
        }
        s->resumeNow();
    };

    if (state->token) {
        state->cancelId = state->token->onCancel([state, abort = m_abort] {
            if (state->resumed)
                return;
            state->resumed = true;
            state->cancelId = -1;
            if (abort)
                abort();
            // Resume from the event loop, never from inside the destructor that cancelled us.
            QTimer::singleShot(0, QCoreApplication::instance(), [state] { state->resumeNow(); });
        });
        if (state->resumed) // the scope was already cancelled: do not start the operation at all
            return true;
    }
    state->arming = true;
    m_arm(complete);
    state->arming = false;
    return !state->completedWhileArming;
}

void Suspension::await_resume()
{
    if (m_state->token && m_state->token->isCancelled())
        throw CancelledError();
}

} // namespace marovelle
