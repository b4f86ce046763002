#pragma once

#include "conversations/apicapabilityprobe.h"

namespace marovelle {

// The application's capability probe: the assistant as the conversations feature asks for it, and MISA
// e-invoices, which count when the workspace lists at least one MISA channel.
class MisaCapabilityProbe final : public APICapabilityProbe {
public:
    using APICapabilityProbe::APICapabilityProbe;

    QCoro::Task<bool> hasMisaChannels() override;
};

} // namespace marovelle
