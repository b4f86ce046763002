#include "refreshloop.h"

#include "foundation/cancellation.h"

namespace marovelle {

QCoro::Task<> refreshLoop(RealtimeHubControl* hub, RefreshPeriods periods, QList<RealtimeTopic> topics,
                          std::function<QCoro::Task<>()> turn, FirstTurn first)
{
    const auto sleepOnHub = [&] {
        return hub->sleep(hub->connected() ? periods.connected : periods.offline, topics);
    };
    QCoro::Task<> wake = sleepOnHub();
    if (first == FirstTurn::AtOnce) {
        co_await turn();
        CancelScope::throwIfCancelled();
    }
    for (;;) {
        co_await wake;
        CancelScope::throwIfCancelled();
        // The next sleep starts with the turn, not after it: an announcement that arrives while the turn's
        // requests are on their way ends that sleep, so the turn it announced follows at once instead of
        // waiting for the next announcement or the whole period.
        wake = sleepOnHub();
        co_await turn();
        CancelScope::throwIfCancelled();
    }
}

} // namespace marovelle
