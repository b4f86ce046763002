#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <map>
#include <memory>

namespace marovelle {

// The source of "now" and of fixed waits (time-outs, loop periods, back-offs). Features take a Clock& so
// that tests drive time with a ManualClock and take milliseconds instead of minutes.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Ends after `duration`, or with CancelledError as soon as the current scope is cancelled.
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration) = 0;

    // The real clock of the process.
    static Clock& system();
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override;
};

// A clock that only moves when a test advances it. Sleepers wake in deadline order, synchronously inside
// advance(), each with the scope it slept in.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));

    QDateTime now() const override { return m_now; }
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override;

    void advance(std::chrono::milliseconds by);
    void setNow(const QDateTime& now) { m_now = now; }
    // How many sleeps are waiting now: lets a test wait until a loop has reached its sleep.
    int sleepers() const { return static_cast<int>(m_sleepers.size()); }
    // The durations of the waiting sleeps, shortest remaining first.
    QList<std::chrono::milliseconds> pendingDurations() const;

private:
    struct Sleeper {
        QDateTime deadline;
        std::chrono::milliseconds duration;
        std::function<void()> wake;
    };
    QDateTime m_now;
    std::multimap<qint64, std::shared_ptr<Sleeper>> m_sleepers; // keyed by deadline in ms since epoch
};

} // namespace marovelle
