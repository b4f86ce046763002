#include "clock.h"

#include "cancellation.h"

#include <QTimer>

namespace marovelle {

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

QCoro::Task<> SystemClock::sleep(std::chrono::milliseconds duration)
{
    // The context object carries the timer: deleting it is how a cancelled sleep stops the timer.
    auto context = std::make_shared<std::unique_ptr<QObject>>(std::make_unique<QObject>());
    Suspension wait(
        [context, duration](Suspension::Completion done) {
            QTimer::singleShot(duration, context->get(), [done] { done(); });
        },
        [context] { context->reset(); });
    co_await wait;
}

ManualClock::ManualClock(QDateTime start) : m_now(std::move(start)) {}

QCoro::Task<> ManualClock::sleep(std::chrono::milliseconds duration)
{
    auto sleeper = std::make_shared<Sleeper>();
    sleeper->deadline = m_now.addMSecs(duration.count());
    sleeper->duration = duration;
    Suspension wait(
        [this, sleeper](Suspension::Completion done) {
            sleeper->wake = done;
            m_sleepers.emplace(sleeper->deadline.toMSecsSinceEpoch(), sleeper);
        },
        [this, sleeper] {
            for (auto it = m_sleepers.begin(); it != m_sleepers.end(); ++it) {
                if (it->second == sleeper) {
                    m_sleepers.erase(it);
                    break;
                }
            }
        });
    co_await wait;
}

void ManualClock::advance(std::chrono::milliseconds by)
{
    const QDateTime target = m_now.addMSecs(by.count());
    while (!m_sleepers.empty() && m_sleepers.begin()->first <= target.toMSecsSinceEpoch()) {
        auto sleeper = m_sleepers.begin()->second;
        m_sleepers.erase(m_sleepers.begin());
        m_now = sleeper->deadline;
        sleeper->wake();
    }
    m_now = target;
}

QList<std::chrono::milliseconds> ManualClock::pendingDurations() const
{
    QList<std::chrono::milliseconds> out;
    for (const auto& [deadline, sleeper] : m_sleepers)
        out.append(sleeper->duration);
    return out;
}

} // namespace marovelle
