/*
 * Forwards each MISA call to the matching endpoint function over one borrowed API client. It adds
 * no state and no error handling, so a failure reaches whoever awaits the call.
 */
#include "apimisaservice.h"

#include "misaendpoints.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

QCoro::Task<QList<MisaChannel>> APIMisaService::misaChannels()
{
    co_return co_await misaapi::channels(m_client);
}

QCoro::Task<QList<MisaItem>> APIMisaService::misaItems(QString channelId)
{
    // The id is a by-value parameter that lives in this coroutine's frame, so it can be moved on.
    co_return co_await misaapi::items(m_client, std::move(channelId));
}

QCoro::Task<TaxLookup> APIMisaService::misaLookup(QString channelId, QString taxCode)
{
    co_return co_await misaapi::lookup(m_client, std::move(channelId), std::move(taxCode));
}

QCoro::Task<InvoiceResult> APIMisaService::createInvoice(QString channelId, CreateInvoiceRequest request)
{
    co_return co_await misaapi::createInvoice(m_client, std::move(channelId), std::move(request));
}

std::unique_ptr<MisaService> makeMisaService(WorkspaceContext& context)
{
    return std::make_unique<APIMisaService>(context.api());
}

} // namespace marovelle
