#pragma once

#include "orderlistservice.h"

namespace marovelle {

class APIClient;

// The order list service over the one API client. Its unsorted list is the sorted one with the default sort,
// so it never sends a sort.
class APIOrderListService final : public OrderListService {
public:
    explicit APIOrderListService(APIClient& api) : m_api(api) {}

    QCoro::Task<OrderPage> orders(std::optional<OrderStatus> status, std::optional<QString> search,
                                  std::optional<QDateTime> from, int page, int limit) override;
    QCoro::Task<OrderPage> orders(std::optional<OrderStatus> status, std::optional<QString> search,
                                  std::optional<QDateTime> from, OrderSort sort, int page, int limit) override;
    QCoro::Task<OrderDetail> setOrderStatus(QString id, OrderStatus status) override;
    QCoro::Task<OrderDetail> order(QString id) override;
    QCoro::Task<QList<OrderStatus>> orderStatuses() override;

private:
    APIClient& m_api;
};

} // namespace marovelle
