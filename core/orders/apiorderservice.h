#pragma once

#include "orderservice.h"

#include <memory>

namespace marovelle {

class APIClient;
class WorkspaceContext;

// The order editor's service over the one API client: every operation, none left to the defaults.
class APIOrderService final : public OrderService {
public:
    explicit APIOrderService(APIClient& api) : m_api(api) {}

    QCoro::Task<QList<Product>> products(std::optional<QString> search, int limit) override;
    QCoro::Task<CreatedOrder> createOrder(CreateOrderRequest request) override;
    QCoro::Task<OrderDraft> aiOrderDraft(QString conversationId, QString messageId) override;
    QCoro::Task<OrderDetail> order(QString id) override;
    QCoro::Task<Product> product(QString id) override;
    QCoro::Task<CreatedOrder> updateOrder(QString id, CreateOrderRequest request) override;
    QCoro::Task<> sendOrderMessage(QString conversationId, QString text, QString orderId) override;
    QCoro::Task<QList<OrderCustomer>> searchCustomers(QString query) override;
    QCoro::Task<QList<OrderOptionDef>> orderOptions() override;

private:
    APIClient& m_api;
};

// The service the feature's screens use: this one, over the workspace's API client.
std::unique_ptr<OrderService> makeOrderService(WorkspaceContext& context);

} // namespace marovelle
