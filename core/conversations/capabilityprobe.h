#pragma once

#include <QCoroTask>

namespace marovelle {

// Whether the selected workspace has AI assistant channels and MISA e-invoice channels (only the emptiness
// of those lists matters). The conversations and e-invoice features implement this over their endpoints;
// failures throw as the API client does.
class CapabilityProbe {
public:
    virtual ~CapabilityProbe() = default;
    virtual QCoro::Task<bool> hasAssistantChannels() = 0;
    virtual QCoro::Task<bool> hasMisaChannels() = 0;
};

} // namespace marovelle
