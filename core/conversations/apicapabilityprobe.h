#pragma once

#include "capabilityprobe.h"

#include <functional>

namespace marovelle {

class APIClient;

// The session's capability probe over its API client (handed over as a function because the client is
// made by the session that takes the probe). The assistant counts when the workspace lists at least one
// assistant channel; e-invoices count as absent until the e-invoice feature answers for them.
class APICapabilityProbe final : public CapabilityProbe {
public:
    explicit APICapabilityProbe(std::function<APIClient&()> client) : m_client(std::move(client)) {}

    QCoro::Task<bool> hasAssistantChannels() override;
    QCoro::Task<bool> hasMisaChannels() override;

private:
    std::function<APIClient&()> m_client;
};

} // namespace marovelle
