/*
 * Answers by listing the assistant channels; a failed listing reaches the caller as an error, not
 * as "no".
 */
#include "apicapabilityprobe.h"

#include "assistantendpoints.h"

namespace marovelle {

QCoro::Task<bool> APICapabilityProbe::hasAssistantChannels()
{
    const QList<AssistantChannel> channels = co_await assistantapi::channels(m_client());
    co_return !channels.isEmpty();
}

QCoro::Task<bool> APICapabilityProbe::hasMisaChannels()
{
    co_return false;
}

} // namespace marovelle
