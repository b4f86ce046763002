#pragma once

#include "shippingservice.h"

namespace marovelle {

class APIClient;

// The shipping service over the one API client.
class APIShippingService final : public ShippingService {
public:
    explicit APIShippingService(APIClient& api) : m_api(api) {}

    QCoro::Task<QList<ShippingOption>> shippingOptions() override;
    QCoro::Task<ShippingQuoteResult> shippingQuotes(QString orderID, std::optional<QString> optionID, QString address,
                                                    std::optional<QString> name, std::optional<QString> phone,
                                                    std::optional<double> weightKg) override;
    QCoro::Task<OrderDetail> cancelShipping(QString orderID) override;
    QCoro::Task<OrderDetail> ship(QString orderID, QString quoteID) override;

private:
    APIClient& m_api;
};

} // namespace marovelle
