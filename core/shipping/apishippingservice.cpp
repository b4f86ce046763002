#include "apishippingservice.h"

#include "shippingendpoints.h"

namespace marovelle {

QCoro::Task<QList<ShippingOption>> APIShippingService::shippingOptions()
{
    co_return co_await shippingapi::shippingOptions(m_api);
}

QCoro::Task<ShippingQuoteResult> APIShippingService::shippingQuotes(QString orderID, std::optional<QString> optionID,
                                                                    QString address, std::optional<QString> name,
                                                                    std::optional<QString> phone,
                                                                    std::optional<double> weightKg)
{
    co_return co_await shippingapi::shippingQuotes(m_api, std::move(orderID), std::move(optionID), std::move(address),
                                                   std::move(name), std::move(phone), weightKg);
}

QCoro::Task<OrderDetail> APIShippingService::cancelShipping(QString orderID)
{
    co_return co_await shippingapi::cancelShipping(m_api, std::move(orderID));
}

QCoro::Task<OrderDetail> APIShippingService::ship(QString orderID, QString quoteID)
{
    co_return co_await shippingapi::ship(m_api, std::move(orderID), std::move(quoteID));
}

} // namespace marovelle
