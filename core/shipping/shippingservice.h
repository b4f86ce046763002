#pragma once

#include "shippingoption.h"
#include "shippingquote.h"

#include "orders/orderdetail.h"

#include <QCoroTask>

#include <optional>

namespace marovelle {

// Courier shipping of an order, all through the service: the workspace's channels, quotes for one drop-off,
// booking one quote and cancelling the booking. Failures throw as the API client does.
class ShippingService {
public:
    virtual ~ShippingService() = default;

    virtual QCoro::Task<QList<ShippingOption>> shippingOptions() = 0;
    virtual QCoro::Task<ShippingQuoteResult> shippingQuotes(QString orderId, std::optional<QString> optionId,
                                                            QString address, std::optional<QString> name,
                                                            std::optional<QString> phone,
                                                            std::optional<double> weightKg) = 0;
    virtual QCoro::Task<OrderDetail> cancelShipping(QString orderId) = 0;
    virtual QCoro::Task<OrderDetail> ship(QString orderId, QString quoteId) = 0;
};

} // namespace marovelle
