/*
 * Requests the channel list anew on each call and reports whether it holds anything.
 */
#include "misacapabilityprobe.h"

#include "misaendpoints.h"

namespace marovelle {

QCoro::Task<bool> MisaCapabilityProbe::hasMisaChannels()
{
    const QList<MisaChannel> channels = co_await misaapi::channels(client());
    co_return !channels.isEmpty();
}

} // namespace marovelle
