/*
 * Keeps two three-state answers and signals each only when it really changes. refresh() puts its
 * questions one after the other and applies each answer as it arrives, so the assistant flag can
 * change well before the other one.
 */
#include "capabilityflags.h"

#include "conversations/capabilityprobe.h"
#include "foundation/error.h"

namespace marovelle {

void CapabilityFlags::set(std::optional<bool> assistant, std::optional<bool> misa)
{
    if (m_hasAssistant != assistant) {
        m_hasAssistant = assistant;
        Q_EMIT hasAssistantChanged();
    }
    if (m_hasMisa != misa) {
        m_hasMisa = misa;
        Q_EMIT hasMisaChanged();
    }
}

QCoro::Task<> CapabilityFlags::refresh(CapabilityProbe* probe, bool canViewOrders, std::function<bool()> current)
{
    if (!probe)
        co_return;
    std::optional<bool> assistant;
    try {
        assistant = co_await probe->hasAssistantChannels();
    } catch (const Error&) {
    }
    if (!current())
        co_return; // asked for another workspace (or another user)
    // The other flag is passed back as it stands after the wait, so only the assistant flag can
    // change here.
    if (assistant)
        set(assistant, m_hasMisa);
    if (!canViewOrders)
        co_return;
    std::optional<bool> misa;
    try {
        misa = co_await probe->hasMisaChannels();
    } catch (const Error&) {
    }
    if (!current())
        co_return;
    if (misa)
        set(m_hasAssistant, misa);
}

} // namespace marovelle
