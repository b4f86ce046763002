#pragma once

#include "orderlistservice.h"

#include <memory>

namespace marovelle {

class APIClient;
class WorkspaceContext;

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

// The service the feature's screens use: this one, over the workspace's API client.
std::unique_ptr<OrderListService> makeOrderListService(WorkspaceContext& context);

} // namespace marovelle
