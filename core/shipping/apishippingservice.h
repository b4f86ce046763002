#pragma once

#include "shippingservice.h"

#include <memory>

namespace marovelle {

class APIClient;
class WorkspaceContext;

// The shipping service over the one API client.
class APIShippingService final : public ShippingService {
public:
    explicit APIShippingService(APIClient& api) : m_api(api) {}

    QCoro::Task<QList<ShippingOption>> shippingOptions() override;
    QCoro::Task<ShippingQuoteResult> shippingQuotes(QString orderId, std::optional<QString> optionId, QString address,
                                                    std::optional<QString> name, std::optional<QString> phone,
                                                    std::optional<double> weightKg) override;
    QCoro::Task<OrderDetail> cancelShipping(QString orderId) override;
    QCoro::Task<OrderDetail> ship(QString orderId, QString quoteId) override;

private:
    APIClient& m_api;
};

// The service the feature's screens use: this one, over the workspace's API client.
std::unique_ptr<ShippingService> makeShippingService(WorkspaceContext& context);

} // namespace marovelle
