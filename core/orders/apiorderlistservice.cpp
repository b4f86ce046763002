/*
 * Turns each service call into the matching orderapi request on the shared client and hands back
 * its reply. Nothing is cached, checked or caught here, so a failed request reaches the caller as
 * its exception.
 */
#include "apiorderlistservice.h"

#include "orderendpoints.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

QCoro::Task<OrderPage> APIOrderListService::orders(std::optional<OrderStatus> status, std::optional<QString> search,
                                                   std::optional<QDateTime> from, int page, int limit)
{
    OrderSort sort = OrderSort::defaultSort(); // named: see the README on temporaries inside co_await
    co_return co_await orderapi::orders(m_api, std::move(status), std::move(search), std::move(from), std::move(sort),
                                        page, limit);
}

// Arguments come by value, so the coroutine frame owns them while it is suspended, and each is
// moved on because it is not used again. Unset filters are passed along as nullopt.
QCoro::Task<OrderPage> APIOrderListService::orders(std::optional<OrderStatus> status, std::optional<QString> search,
                                                   std::optional<QDateTime> from, OrderSort sort, int page, int limit)
{
    co_return co_await orderapi::orders(m_api, std::move(status), std::move(search), std::move(from), std::move(sort),
                                        page, limit);
}

QCoro::Task<OrderDetail> APIOrderListService::setOrderStatus(QString id, OrderStatus status)
{
    co_return co_await orderapi::setOrderStatus(m_api, std::move(id), std::move(status));
}

QCoro::Task<OrderDetail> APIOrderListService::order(QString id)
{
    co_return co_await orderapi::order(m_api, std::move(id));
}

QCoro::Task<QList<OrderStatus>> APIOrderListService::orderStatuses()
{
    co_return co_await orderapi::orderStatuses(m_api);
}

// The service keeps a reference to the context's client, so that client must outlive the returned
// object.
std::unique_ptr<OrderListService> makeOrderListService(WorkspaceContext& context)
{
    return std::make_unique<APIOrderListService>(context.api());
}

} // namespace marovelle
