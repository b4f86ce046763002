#pragma once

#include "foundation/cancellation.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>

#include <memory>
#include <optional>

namespace marovelle {

// A stream of values from the user agent to one reader: an unbounded buffer, so the agent never waits for a
// slow reader, and an end. Copies share the same stream. A waiting reader resumes from the event loop, never
// inside the agent's own step.
template<typename T>
class SipChannel {
public:
    SipChannel() : m_state(std::make_shared<State>()) {}

    void send(T value)
    {
        if (m_state->finished)
            return;
        m_state->queue.append(std::move(value));
        wake();
    }
    void finish()
    {
        m_state->finished = true;
        wake();
    }

    // The next value without waiting, or none when nothing is buffered.
    std::optional<T> tryNext()
    {
        if (m_state->queue.isEmpty())
            return std::nullopt;
        return m_state->queue.takeFirst();
    }
    // True once finished and every value has been read.
    bool atEnd() const { return m_state->finished && m_state->queue.isEmpty(); }

    // The next value, waiting for it; none at the end.
    QCoro::Task<std::optional<T>> next()
    {
        auto state = m_state;
        if (state->queue.isEmpty() && !state->finished) {
            Suspension wait([state](Suspension::Completion done) { state->waiter = std::move(done); },
                            [state] { state->waiter = {}; });
            co_await wait;
        }
        if (state->queue.isEmpty())
            co_return std::nullopt;
        co_return state->queue.takeFirst();
    }

private:
    struct State {
        QList<T> queue;
        bool finished = false;
        Suspension::Completion waiter;
    };

    void wake()
    {
        if (auto waiter = std::exchange(m_state->waiter, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(waiter), Qt::QueuedConnection);
    }

    std::shared_ptr<State> m_state;
};

} // namespace marovelle
