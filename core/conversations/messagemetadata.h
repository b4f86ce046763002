#pragma once

#include "foundation/json.h"

#include <optional>

namespace marovelle {

// Extra data some messages carry, flattened from the nested objects of the wire form. Decoded leniently:
// each field that does not decode is left absent without spoiling the others; only a value that is not an
// object fails (and the message then keeps no metadata).
struct MessageMetadata {
    // {"amount": 150000} of a bank transfer notice; an integer is accepted as a double.
    struct Bank {
        std::optional<double> amount;

        bool operator==(const Bank&) const = default;
        static constexpr auto fields() { return std::tuple{json::field("amount", &Bank::amount)}; }
    };

    // The order a message refers to. An "id" sent as a number fails it as a whole.
    struct OrderRef {
        std::optional<QString> id;
        std::optional<QString> orderNumber;

        bool operator==(const OrderRef&) const = default;
        static constexpr auto fields()
        {
            return std::tuple{json::field("id", &OrderRef::id), json::field("orderNumber", &OrderRef::orderNumber)};
        }
    };

    std::optional<QString> senderName;
    std::optional<QString> replyToPreview;    // a short text of the message this one answers
    std::optional<QString> replyToSenderName;
    std::optional<double> bankAmount;         // from "bank_tx" when it decodes, else from "casso"
    std::optional<QString> orderId;
    std::optional<QString> orderNumber;       // kept only together with orderId when written to a cache

    bool operator==(const MessageMetadata&) const = default;

    static MessageMetadata fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const;
};

} // namespace marovelle
