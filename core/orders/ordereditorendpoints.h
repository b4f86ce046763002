#pragma once

#include "orderservice.h"

#include "api/apitypes.h"

namespace marovelle {

class APIClient;

// The order editor's endpoints over the one API client; errors pass through unchanged. The client must
// outlive the call.
namespace orderapi {

// "active_only" and "limit", then "search" when the text trimmed of spaces and tabs keeps anything (a typed
// line break stays).
Query productsQuery(const std::optional<QString>& search, int limit);

// The active catalogue; a product that does not decode is left out without a warning. 30 s limit.
QCoro::Task<QList<Product>> products(APIClient& client, std::optional<QString> search, int limit);
QCoro::Task<Product> product(APIClient& client, QString id);
// Create and update send the same body; 30 s each.
QCoro::Task<CreatedOrder> createOrder(APIClient& client, CreateOrderRequest request);
QCoro::Task<CreatedOrder> updateOrder(APIClient& client, QString id, CreateOrderRequest request);
// The AI reads the conversation, so it may take up to 120 s.
QCoro::Task<OrderDraft> aiOrderDraft(APIClient& client, QString conversationId, QString messageId);
// The service's text for the customer, posted into the conversation with the order's id beside it.
QCoro::Task<> sendOrderMessage(APIClient& client, QString conversationId, QString text, QString orderId);
// The query goes out as given, an empty one too; one bad customer fails the list.
QCoro::Task<QList<OrderCustomer>> searchCustomers(APIClient& client, QString query);
// One bad definition fails the list.
QCoro::Task<QList<OrderOptionDef>> orderOptions(APIClient& client);

} // namespace orderapi

} // namespace marovelle
