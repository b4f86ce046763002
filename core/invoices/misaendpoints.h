#pragma once

#include "misarecords.h"

#include <QCoroTask>

namespace marovelle {

class APIClient;

// The MISA endpoints over the one API client. The channel id enters the path as one segment and the tax
// code the query unchanged; neither is trimmed here. The client must outlive the call.
namespace misaapi {

QCoro::Task<QList<MisaChannel>> channels(APIClient& client);
// MISA answers the catalogue and the lookup slowly: 95 s each.
QCoro::Task<QList<MisaItem>> items(APIClient& client, QString channelId);
QCoro::Task<TaxLookup> lookup(APIClient& client, QString channelId, QString taxCode);
// 130 s. The body is encoded once, so the retry after a 401 repeats the same request id.
QCoro::Task<InvoiceResult> createInvoice(APIClient& client, QString channelId, CreateInvoiceRequest request);

} // namespace misaapi
} // namespace marovelle
