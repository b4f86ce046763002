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
    // The sleep's own timer: a cancelled sleep deletes it, which stops it. (QTimer::singleShot() with a context
    // would leave its timer object running to the end of the duration after the context went: a loop's sleep of
    // minutes, cancelled at every workspace switch, would pile them up.)
    auto timer = std::make_shared<std::unique_ptr<QTimer>>(std::make_unique<QTimer>());
    Suspension wait(
        [timer, duration](Suspension::Completion done) {
            QTimer* own = timer->get();
            own->setSingleShot(true);
            own->setTimerType(duration < std::chrono::seconds(2) ? Qt::PreciseTimer : Qt::CoarseTimer);
            QObject::connect(own, &QTimer::timeout, own, [held = std::weak_ptr(timer), done] {
                // The wait ends inside the timer's own signal, and the sleeper may go at once: the timer goes
                // once its signal has returned.
                if (const auto slot = held.lock())
                    slot->release()->deleteLater();
                done();
            });
            own->start(duration);
        },
        [timer] { timer->reset(); });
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
