#pragma once

#include "createdorder.h"
#include "createorderrequest.h"
#include "ordercustomer.h"
#include "orderdetail.h"
#include "orderdraft.h"
#include "orderoption.h"
#include "product.h"

#include <QCoroTask>

#include <optional>

namespace marovelle {

// Everything the order editor asks of the service: products, customers, option definitions, the AI draft,
// saving and the order message. The first three must be implemented; the rest have defaults for a conformer
// that leaves them out: loading an order or a product and updating throw APIError(0, "Không hỗ trợ") without
// a request, the order message succeeds without doing anything, and the customer search and the option
// definitions are empty. Failures throw as the API client does.
class OrderService {
public:
    virtual ~OrderService() = default;

    virtual QCoro::Task<QList<Product>> products(std::optional<QString> search, int limit) = 0;
    virtual QCoro::Task<CreatedOrder> createOrder(CreateOrderRequest request) = 0;
    virtual QCoro::Task<OrderDraft> aiOrderDraft(QString conversationId, QString messageId) = 0;
    virtual QCoro::Task<OrderDetail> order(QString id);
    virtual QCoro::Task<Product> product(QString id);
    virtual QCoro::Task<CreatedOrder> updateOrder(QString id, CreateOrderRequest request);
    virtual QCoro::Task<> sendOrderMessage(QString conversationId, QString text, QString orderId);
    virtual QCoro::Task<QList<OrderCustomer>> searchCustomers(QString query);
    virtual QCoro::Task<QList<OrderOptionDef>> orderOptions();
};

} // namespace marovelle
