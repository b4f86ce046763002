/*
 * Supplies the fallbacks for the service calls an implementation may leave out: three fail with an
 * API error, the others finish without doing anything or with an empty list.
 */
#include "orderservice.h"

#include "api/apierror.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

[[noreturn]] void unsupported()
{
    throw APIError(0, u"Không hỗ trợ"_s);
}

} // namespace

QCoro::Task<OrderDetail> OrderService::order(QString)
{
    unsupported();
    // Never reached, but it makes this a coroutine, so the error surfaces when the task is
    // awaited.
    co_return OrderDetail();
}

QCoro::Task<Product> OrderService::product(QString)
{
    unsupported();
    co_return Product();
}

QCoro::Task<CreatedOrder> OrderService::updateOrder(QString, CreateOrderRequest)
{
    unsupported();
    co_return CreatedOrder();
}

QCoro::Task<> OrderService::sendOrderMessage(QString, QString, QString)
{
    co_return;
}

QCoro::Task<QList<OrderCustomer>> OrderService::searchCustomers(QString)
{
    co_return QList<OrderCustomer>();
}

QCoro::Task<QList<OrderOptionDef>> OrderService::orderOptions()
{
    co_return QList<OrderOptionDef>();
}

} // namespace marovelle
