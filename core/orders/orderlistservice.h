#pragma once

#include "orderdetail.h"
#include "orderlistfield.h"
#include "orderstatus.h"

#include <QCoroTask>
#include <QDateTime>

#include <optional>

namespace marovelle {

// One page of the order list. Decoding never fails on content: bad orders are left out with one warning,
// and a missing or unreadable "total" is the number of orders kept.
struct OrderPage {
    QList<OrderDetail> orders;
    int total = 0;

    bool operator==(const OrderPage&) const = default;

    static OrderPage fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const; // decode only, never defined
};

// Everything about listing orders that the order list, the status catalog and the order screens ask of
// the service. A conformer may leave out the sorted list (the sort is then dropped) and the status list
// (the built-in statuses, without a request). Failures throw as the API client does.
class OrderListService {
public:
    virtual ~OrderListService() = default;

    virtual QCoro::Task<OrderPage> orders(std::optional<OrderStatus> status, std::optional<QString> search,
                                          std::optional<QDateTime> from, int page, int limit) = 0;
    virtual QCoro::Task<OrderPage> orders(std::optional<OrderStatus> status, std::optional<QString> search,
                                          std::optional<QDateTime> from, OrderSort sort, int page, int limit);
    virtual QCoro::Task<OrderDetail> setOrderStatus(QString id, OrderStatus status) = 0;
    virtual QCoro::Task<OrderDetail> order(QString id) = 0;
    virtual QCoro::Task<QList<OrderStatus>> orderStatuses();
};

} // namespace marovelle
