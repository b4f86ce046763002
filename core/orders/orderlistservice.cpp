/*
 * Decodes one page of orders and supplies the service's two default bodies. The sorted orders()
 * awaits the conformer's own unsorted overload with the other arguments unchanged.
 */
#include "orderlistservice.h"

#include "foundation/lossylist.h"

using namespace Qt::StringLiterals;

namespace marovelle {

OrderPage OrderPage::fromJson(json::ObjectReader& reader)
{
    OrderPage page;
    page.orders = json::decodeLossy<OrderDetail>(reader, "orders"_L1);
    // Set before the lenient read, which keeps it when "total" cannot be used: 18 kept orders then
    // give 18.
    page.total = int(page.orders.size());
    reader.lenient("total"_L1, page.total);
    return page;
}

QCoro::Task<OrderPage> OrderListService::orders(std::optional<OrderStatus> status, std::optional<QString> search,
                                                std::optional<QDateTime> from, OrderSort, int page, int limit)
{
    co_return co_await orders(std::move(status), std::move(search), std::move(from), page, limit);
}

QCoro::Task<QList<OrderStatus>> OrderListService::orderStatuses()
{
    co_return OrderStatus::defaults();
}

} // namespace marovelle
