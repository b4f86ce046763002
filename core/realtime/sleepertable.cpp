/*
 * Parks each sleeping coroutine in a map under a fresh id and resumes it through resume(), whether
 * its timer runs out, one of its topics is woken or the table is destroyed. Whoever gets there
 * first takes the entry out, so a later resume() for that id finds nothing and returns.
 */
#include "sleepertable.h"

#include "foundation/cancellation.h"
#include "foundation/clock.h"

#include <algorithm>

namespace marovelle {

SleeperTable::~SleeperTable()
{
    *m_alive = false;
    wakeAll();
}

QCoro::Task<> SleeperTable::sleep(std::chrono::milliseconds duration, QList<RealtimeTopic> topics)
{
    const quint64 id = m_next++;
    Suspension wait(
        [this, id, duration, topics](Suspension::Completion done) {
            auto sleeper = std::make_unique<Sleeper>();
            sleeper->topics = topics;
            sleeper->done = std::move(done);
            sleeper->timer = std::make_unique<CancelScope>();
            // Taken before the move, since `sleeper` is null afterwards. The entry goes into the
            // map before the timer starts, so a timer that ends at once still finds it.
            CancelScope& timer = *sleeper->timer;
            m_sleepers.emplace(id, std::move(sleeper));
            timer.launch([this, alive = m_alive, clock = &m_clock, duration, id]() -> QCoro::Task<> {
                co_await clock->sleep(duration);
                if (*alive)
                    resume(id);
            });
        },
        [this, id] { m_sleepers.erase(id); });
    co_await wait;
}

void SleeperTable::wake(const QList<RealtimeTopic>& topics)
{
    // The ids are gathered first because resume() erases from the map, and a resumed loop may
    // sleep again and insert. Its new sleep has a new id that is not in this list.
    QList<quint64> woken;
    for (const auto& [id, sleeper] : m_sleepers) {
        const QList<RealtimeTopic>& own = sleeper->topics;
        const bool sleepsOnOne = std::any_of(topics.cbegin(), topics.cend(),
                                             [&own](RealtimeTopic topic) { return own.contains(topic); });
        if (sleepsOnOne)
            woken.append(id);
    }
    for (const quint64 id : woken)
        resume(id);
}

void SleeperTable::wakeAll()
{
    QList<quint64> ids;
    for (const auto& entry : m_sleepers)
        ids.append(entry.first);
    for (const quint64 id : ids)
        resume(id);
}

void SleeperTable::resume(quint64 id)
{
    const auto it = m_sleepers.find(id);
    if (it == m_sleepers.end())
        return;
    // Out of the table first, so that the sleeper is resumed exactly once whoever comes second.
    std::unique_ptr<Sleeper> sleeper = std::move(it->second);
    m_sleepers.erase(it);
    sleeper->done();
}

} // namespace marovelle
