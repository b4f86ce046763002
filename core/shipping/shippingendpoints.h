#pragma once

#include "shippingservice.h"

namespace marovelle {

class APIClient;

// The shipping endpoints over the one API client; errors pass through unchanged. The client must outlive
// the call.
namespace shippingapi {

// A channel that does not decode is left out without a warning.
QCoro::Task<QList<ShippingOption>> shippingOptions(APIClient& client);
// The couriers are asked one after another behind the service: up to 90 s.
QCoro::Task<ShippingQuoteResult> shippingQuotes(APIClient& client, QString orderId, std::optional<QString> optionId,
                                                QString address, std::optional<QString> name,
                                                std::optional<QString> phone, std::optional<double> weightKg);
// Booking and cancelling wait for the courier: 45 s each. Cancelling sends {}.
QCoro::Task<OrderDetail> cancelShipping(APIClient& client, QString orderId);
QCoro::Task<OrderDetail> ship(APIClient& client, QString orderId, QString quoteId);

} // namespace shippingapi

} // namespace marovelle
