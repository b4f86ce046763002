#pragma once

#include "orderdetail.h"
#include "orderlistfield.h"
#include "orderlistservice.h"
#include "orderstatus.h"

#include "api/apitypes.h"

#include <QCoroTask>
#include <QDateTime>

#include <optional>

namespace marovelle {

class APIClient;

// The order list endpoints over the one API client. Each is one call through APIClient::json; errors pass
// through unchanged. The client must outlive the call.
namespace orderapi {

// The query of GET /orders, in the order the service reads it: page and limit, then status, sort and dir
// (left out for the default sort), search (blank-trimmed, left out when blank) and from (a UTC instant).
Query ordersQuery(const std::optional<OrderStatus>& status, const std::optional<QString>& search,
                  const std::optional<QDateTime>& from, const OrderSort& sort, int page, int limit);

// One page of orders; never fails on the reply's content. 30 s limit.
QCoro::Task<OrderPage> orders(APIClient& client, std::optional<OrderStatus> status, std::optional<QString> search,
                              std::optional<QDateTime> from, OrderSort sort, int page, int limit);
// Sends the status's key alone and returns the order as the service reports it after the change.
QCoro::Task<OrderDetail> setOrderStatus(APIClient& client, QString id, OrderStatus status);
QCoro::Task<OrderDetail> order(APIClient& client, QString id);
// The workspace's statuses; one bad status fails the list.
QCoro::Task<QList<OrderStatus>> orderStatuses(APIClient& client);

} // namespace orderapi

} // namespace marovelle
