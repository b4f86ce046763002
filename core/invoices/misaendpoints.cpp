/*
 * Turns each MISA operation into one request through the caller's client, choosing its method,
 * path, query, body and time limit, and returns the decoded reply. Calls about one channel share a
 * path helper. No state is kept between calls and no error is caught here, so a failure thrown by
 * the client reaches whoever awaits the task.
 */
#include "misaendpoints.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"

using namespace Qt::StringLiterals;

namespace marovelle::misaapi {

namespace {

constexpr double catalogueTimeoutSeconds = 95;
constexpr double invoiceTimeoutSeconds = 130;

QString channelPath(const QString& channelId, const QString& rest)
{
    // Only the id is encoded; rest is appended as it stands and must begin with a slash: "a1" with
    // "/items" gives "/misa/a1/items".
    return u"/misa/"_s + api::segment(channelId) + rest;
}

} // namespace

QCoro::Task<QList<MisaChannel>> channels(APIClient& client)
{
    co_return co_await client.json<QList<MisaChannel>>(u"GET"_s, u"/misa/channels"_s);
}

QCoro::Task<QList<MisaItem>> items(APIClient& client, QString channelId)
{
    const QString path = channelPath(channelId, u"/items"_s);
    Query query; // named: no temporaries inside co_await
    const MisaItemsResponse reply =
        co_await client.json<MisaItemsResponse>(u"GET"_s, path, std::move(query), catalogueTimeoutSeconds);
    co_return reply.items;
}

QCoro::Task<TaxLookup> lookup(APIClient& client, QString channelId, QString taxCode)
{
    const QString path = channelPath(channelId, u"/customers/lookup"_s);
    Query query{{u"tax_code"_s, taxCode}};
    co_return co_await client.json<TaxLookup>(u"GET"_s, path, std::move(query), catalogueTimeoutSeconds);
}

QCoro::Task<InvoiceResult> createInvoice(APIClient& client, QString channelId, CreateInvoiceRequest request)
{
    const QString path = channelPath(channelId, u"/invoices"_s);
    Query query; // named: no temporaries inside co_await
    co_return co_await client.json<InvoiceResult>(u"POST"_s, path, std::move(query), std::move(request),
                                                  invoiceTimeoutSeconds);
}

} // namespace marovelle::misaapi
