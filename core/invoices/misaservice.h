#pragma once

#include "misarecords.h"

#include <QCoroTask>

namespace marovelle {

// What the invoice sheet asks of the service. No defaults: a stand-in answers all four. Failures throw as
// the API client does (APIError, or the cancellation).
class MisaService {
public:
    virtual ~MisaService() = default;

    virtual QCoro::Task<QList<MisaChannel>> misaChannels() = 0;
    virtual QCoro::Task<QList<MisaItem>> misaItems(QString channelId) = 0;
    virtual QCoro::Task<TaxLookup> misaLookup(QString channelId, QString taxCode) = 0;
    virtual QCoro::Task<InvoiceResult> createInvoice(QString channelId, CreateInvoiceRequest request) = 0;
};

} // namespace marovelle
