#pragma once

// Holds the calls of an in-memory service until the test lets them through, one at a time in any order or
// all at once. An open gate passes every call at once.

#include "foundation/cancellation.h"

#include <QCoroTask>
#include <QList>

#include <memory>

namespace marovelle::fakes {

// The gate where the tests' in-memory services (calls, MISA, payment QR, ...) hold their calls.
class CallGate {
public:
    void close() { m_closed = true; }
    // Opens the gate and lets every held call through, oldest first.
    void open()
    {
        m_closed = false;
        while (!m_held->isEmpty())
            m_held->takeFirst()();
    }
    // Lets the held call at `index` (0 = the oldest still held) through; the gate stays closed.
    void release(qsizetype index) { m_held->takeAt(index)(); }
    qsizetype held() const { return m_held->size(); }

    QCoro::Task<> pass()
    {
        if (!m_closed)
            co_return;
        const auto held = m_held;
        Suspension wait([held](Suspension::Completion done) { held->append(std::move(done)); }, [] {});
        co_await wait;
    }

private:
    bool m_closed = false;
    std::shared_ptr<QList<Suspension::Completion>> m_held = std::make_shared<QList<Suspension::Completion>>();
};

} // namespace marovelle::fakes
