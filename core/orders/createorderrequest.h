#pragma once

#include "orderoption.h"

#include <QMap>

#include <optional>

namespace marovelle {

// The body of creating and of updating an order. Only ever sent: absent members are left out, the option
// keys go out exactly as the workspace defined them (only field names take the wire's snake case), and a
// present empty topping list is sent as [].
struct CreateOrderRequest {
    struct ToppingRef {
        QString id;
        bool operator==(const ToppingRef&) const = default;
        static constexpr auto fields() { return std::tuple{json::field("id", &ToppingRef::id)}; }
    };

    struct Line {
        QString productId; // "" for a line without a catalogue product, which then carries its snapshots
        int quantity = 1;
        std::optional<QList<ToppingRef>> toppingSelections;
        std::optional<QString> productNameSnapshot;
        std::optional<double> unitPriceSnapshot;

        bool operator==(const Line&) const = default;
        static constexpr auto fields()
        {
            return std::tuple{json::field("productId", &Line::productId), json::field("quantity", &Line::quantity),
                              json::field("toppingSelections", &Line::toppingSelections),
                              json::field("productNameSnapshot", &Line::productNameSnapshot),
                              json::field("unitPriceSnapshot", &Line::unitPriceSnapshot)};
        }
    };

    struct NewCustomer {
        QString name;
        std::optional<QString> phone;
        std::optional<QString> email;

        bool operator==(const NewCustomer&) const = default;
        static constexpr auto fields()
        {
            return std::tuple{json::field("name", &NewCustomer::name), json::field("phone", &NewCustomer::phone),
                              json::field("email", &NewCustomer::email)};
        }
    };

    std::optional<QString> customerId;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    QList<Line> lineItems;
    double discountAmount = 0; // a non-finite amount fails the encoding before anything is sent
    std::optional<QString> note;
    std::optional<QString> conversationId;
    std::optional<NewCustomer> newCustomer;
    std::optional<QString> orderType; // an OrderType raw value
    std::optional<QMap<QString, OptionValue>> options;

    bool operator==(const CreateOrderRequest&) const = default;

    static constexpr auto fields()
    {
        using R = CreateOrderRequest;
        return std::tuple{json::field("customerId", &R::customerId), json::field("customerName", &R::customerName),
                          json::field("customerPhone", &R::customerPhone), json::field("lineItems", &R::lineItems),
                          json::field("discountAmount", &R::discountAmount), json::field("note", &R::note),
                          json::field("conversationId", &R::conversationId),
                          json::field("newCustomer", &R::newCustomer), json::field("orderType", &R::orderType),
                          json::field("options", &R::options)};
    }
};

} // namespace marovelle
