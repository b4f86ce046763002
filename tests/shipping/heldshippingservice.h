/*
 * Records the arguments of each quote request and booking, then suspends the caller until the test
 * releases or fails the reply in that record. The record is appended before the wait, so a test
 * finds it as soon as the call has returned its task. Listing the channels and cancelling a
 * shipment hold nothing and answer at once with empty values.
 */
#pragma once

// A shipping service in memory: every quote request and booking waits until the test answers it.

#include "orders/heldeditorservice.h"
#include "shipping/shippingservice.h"

namespace marovelle::testing {

class HeldShippingService final : public ShippingService {
public:
    struct QuoteCall {
        QString orderId;
        std::optional<QString> optionId;
        QString address;
        std::optional<QString> name;
        std::optional<QString> phone;
        std::optional<double> weightKg;
        HeldReply<ShippingQuoteResult> reply;
    };
    struct ShipCall {
        QString orderId;
        QString quoteId;
        HeldReply<OrderDetail> reply;
    };

    // In order of arrival, so index 0 is the first request. Ownership is shared with the waiting
    // coroutine.
    QList<std::shared_ptr<QuoteCall>> quoteCalls;
    QList<std::shared_ptr<ShipCall>> shipCalls;

    QCoro::Task<QList<ShippingOption>> shippingOptions() override { co_return QList<ShippingOption>(); }
    QCoro::Task<ShippingQuoteResult> shippingQuotes(QString orderId, std::optional<QString> optionId, QString address,
                                                    std::optional<QString> name, std::optional<QString> phone,
                                                    std::optional<double> weightKg) override
    {
        auto call = std::make_shared<QuoteCall>(QuoteCall{std::move(orderId), std::move(optionId), std::move(address),
                                                          std::move(name), std::move(phone), weightKg, {}});
        quoteCalls.append(call);
        // The local pointer keeps the reply alive in the coroutine's frame while it waits, even if
        // the test drops the record from the list.
        co_return co_await call->reply.wait();
    }
    QCoro::Task<OrderDetail> cancelShipping(QString) override { co_return OrderDetail(); }
    QCoro::Task<OrderDetail> ship(QString orderId, QString quoteId) override
    {
        auto call = std::make_shared<ShipCall>(ShipCall{std::move(orderId), std::move(quoteId), {}});
        shipCalls.append(call);
        co_return co_await call->reply.wait();
    }
};

} // namespace marovelle::testing
