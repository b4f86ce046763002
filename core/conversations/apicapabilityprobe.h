#pragma once

#include "capabilityprobe.h"

#include <functional>

namespace marovelle {

class APIClient;

// The session's capability probe over its API client (handed over as a function because the client is
// made by the session that takes the probe). The assistant counts when the workspace lists at least one
// assistant channel. E-invoices count as absent here: the application's probe is the e-invoice feature's
// MisaCapabilityProbe, which answers for them over the same client.
class APICapabilityProbe : public CapabilityProbe {
public:
    explicit APICapabilityProbe(std::function<APIClient&()> client) : m_client(std::move(client)) {}

    QCoro::Task<bool> hasAssistantChannels() override;
    QCoro::Task<bool> hasMisaChannels() override;

protected:
    APIClient& client() const { return m_client(); }

private:
    std::function<APIClient&()> m_client;
};

} // namespace marovelle
