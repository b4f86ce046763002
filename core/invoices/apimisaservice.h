#pragma once

#include "misaservice.h"

#include <memory>

namespace marovelle {

class APIClient;
class WorkspaceContext;

// MisaService over the API client; the client must outlive it.
class APIMisaService final : public MisaService {
public:
    explicit APIMisaService(APIClient& client) : m_client(client) {}

    QCoro::Task<QList<MisaChannel>> misaChannels() override;
    QCoro::Task<QList<MisaItem>> misaItems(QString channelId) override;
    QCoro::Task<TaxLookup> misaLookup(QString channelId, QString taxCode) override;
    QCoro::Task<InvoiceResult> createInvoice(QString channelId, CreateInvoiceRequest request) override;

private:
    APIClient& m_client;
};

// The service the feature's screens use: this one, over the workspace's API client.
std::unique_ptr<MisaService> makeMisaService(WorkspaceContext& context);

} // namespace marovelle
