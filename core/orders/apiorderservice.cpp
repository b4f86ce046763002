/*
 * Backs the order editor by passing each operation to its orderapi function on the shared client
 * and returning the reply unchanged. It keeps no state between calls and catches nothing, so
 * exceptions reach whoever awaits the task. String and request arguments are owned by the
 * coroutine and moved into the call.
 */
#include "apiorderservice.h"

#include "ordereditorendpoints.h"
#include "orderendpoints.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

QCoro::Task<QList<Product>> APIOrderService::products(std::optional<QString> search, int limit)
{
    co_return co_await orderapi::products(m_api, std::move(search), limit);
}

QCoro::Task<CreatedOrder> APIOrderService::createOrder(CreateOrderRequest request)
{
    co_return co_await orderapi::createOrder(m_api, std::move(request));
}

QCoro::Task<OrderDraft> APIOrderService::aiOrderDraft(QString conversationId, QString messageId)
{
    co_return co_await orderapi::aiOrderDraft(m_api, std::move(conversationId), std::move(messageId));
}

QCoro::Task<OrderDetail> APIOrderService::order(QString id)
{
    co_return co_await orderapi::order(m_api, std::move(id));
}

QCoro::Task<Product> APIOrderService::product(QString id)
{
    co_return co_await orderapi::product(m_api, std::move(id));
}

// Takes the same request type as createOrder(), with the order to change named by the separate id.
QCoro::Task<CreatedOrder> APIOrderService::updateOrder(QString id, CreateOrderRequest request)
{
    co_return co_await orderapi::updateOrder(m_api, std::move(id), std::move(request));
}

// Yields no value, so finishing without an exception is the only sign of success.
QCoro::Task<> APIOrderService::sendOrderMessage(QString conversationId, QString text, QString orderId)
{
    co_await orderapi::sendOrderMessage(m_api, std::move(conversationId), std::move(text), std::move(orderId));
}

QCoro::Task<QList<OrderCustomer>> APIOrderService::searchCustomers(QString query)
{
    co_return co_await orderapi::searchCustomers(m_api, std::move(query));
}

QCoro::Task<QList<OrderOptionDef>> APIOrderService::orderOptions()
{
    co_return co_await orderapi::orderOptions(m_api);
}

// The returned service refers to the context's client and must not be used after that client is
// gone.
std::unique_ptr<OrderService> makeOrderService(WorkspaceContext& context)
{
    return std::make_unique<APIOrderService>(context.api());
}

} // namespace marovelle
