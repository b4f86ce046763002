/*
 * Forwards each shipping call to its shippingapi function over a single API client, with no
 * checks, caching or error handling in between, so a failure reaches whoever awaits the task. The
 * client is held by reference and has to outlive both the service and the tasks started from it.
 */
#include "apishippingservice.h"

#include "shippingendpoints.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

QCoro::Task<QList<ShippingOption>> APIShippingService::shippingOptions()
{
    co_return co_await shippingapi::shippingOptions(m_api);
}

// Strings come in by value so that the coroutine's frame owns them while it is suspended, whatever
// the caller does with its own.
QCoro::Task<ShippingQuoteResult> APIShippingService::shippingQuotes(QString orderId, std::optional<QString> optionId,
                                                                    QString address, std::optional<QString> name,
                                                                    std::optional<QString> phone,
                                                                    std::optional<double> weightKg)
{
    co_return co_await shippingapi::shippingQuotes(m_api, std::move(orderId), std::move(optionId), std::move(address),
                                                   std::move(name), std::move(phone), weightKg);
}

QCoro::Task<OrderDetail> APIShippingService::cancelShipping(QString orderId)
{
    co_return co_await shippingapi::cancelShipping(m_api, std::move(orderId));
}

QCoro::Task<OrderDetail> APIShippingService::ship(QString orderId, QString quoteId)
{
    co_return co_await shippingapi::ship(m_api, std::move(orderId), std::move(quoteId));
}

std::unique_ptr<ShippingService> makeShippingService(WorkspaceContext& context)
{
    return std::make_unique<APIShippingService>(context.api());
}

} // namespace marovelle
