#pragma once

#include "realtimehubcontrol.h"

#include <QList>
#include <qcorotask.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace marovelle {

class CancelScope;
class Clock;

// The loops asleep on a hub: each sleeps on the clock until its time is up or an event of one of its topics
// wakes it, whichever comes first, and is resumed exactly once. The gateway hub and the tests' stand-in for it
// share this table, so a test of the main view sleeps exactly as the app does.
class SleeperTable {
public:
    explicit SleeperTable(Clock& clock) : m_clock(clock) {}
    // Wakes whoever still sleeps, so that no loop is left suspended on a table that is gone.
    ~SleeperTable();
    SleeperTable(const SleeperTable&) = delete;
    SleeperTable& operator=(const SleeperTable&) = delete;

    QCoro::Task<> sleep(std::chrono::milliseconds duration, QList<RealtimeTopic> topics);
    // Every sleeper on the topic wakes.
    void wake(RealtimeTopic topic) { wake(QList<RealtimeTopic>{topic}); }
    // Every sleeper on any of the topics wakes, once: a loop that goes back to sleep while it is woken is not
    // woken again by this call.
    void wake(const QList<RealtimeTopic>& topics);
    void wakeAll();
    int size() const { return int(m_sleepers.size()); }

private:
    struct Sleeper {
        QList<RealtimeTopic> topics;
        std::function<void()> done;
        std::unique_ptr<CancelScope> timer;
    };
    void resume(quint64 id);

    Clock& m_clock;
    std::map<quint64, std::unique_ptr<Sleeper>> m_sleepers;
    quint64 m_next = 0;
    // The timers run on after the table is gone only to be cancelled; they must not touch it then.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace marovelle
