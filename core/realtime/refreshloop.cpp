#include "refreshloop.h"

#include "foundation/cancellation.h"

namespace marovelle {

QCoro::Task<> refreshLoop(RealtimeHubControl* hub, RefreshPeriods periods, QList<RealtimeTopic> topics,
                          std::function<QCoro::Task<>()> turn)
{
    for (;;) {
        const std::chrono::milliseconds period = hub->connected() ? periods.connected : periods.offline;
        co_await hub->sleep(period, topics);
        CancelScope::throwIfCancelled();
        co_await turn();
        CancelScope::throwIfCancelled();
    }
}

} // namespace marovelle
