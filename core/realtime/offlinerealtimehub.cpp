#include "offlinerealtimehub.h"

#include "foundation/cancellation.h"
#include "foundation/clock.h"

namespace marovelle {

QCoro::Task<> OfflineRealtimeHub::run(APIClient*)
{
    // Nothing to connect to: hold the run open until it is cancelled, as a connected hub would.
    Suspension untilCancelled([](Suspension::Completion) {}, {});
    co_await untilCancelled;
}

QCoro::Task<> OfflineRealtimeHub::sleep(std::chrono::milliseconds duration, QList<RealtimeTopic>)
{
    co_await m_clock.sleep(duration);
}

} // namespace marovelle
