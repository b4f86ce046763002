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
QCoro::Task<ShippingQuoteResult> shippingQuotes(APIClient& client, QString orderID, std::optional<QString> optionID,
                                                QString address, std::optional<QString> name,
                                                std::optional<QString> phone, std::optional<double> weightKg);
// Booking and cancelling wait for the courier: 45 s each. Cancelling sends {}.
QCoro::Task<OrderDetail> cancelShipping(APIClient& client, QString orderID);
QCoro::Task<OrderDetail> ship(APIClient& client, QString orderID, QString quoteID);

} // namespace shippingapi

} // namespace marovelle
