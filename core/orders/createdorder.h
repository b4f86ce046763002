#pragma once

#include "foundation/json.h"

#include <optional>

namespace marovelle {

// The service's reply to a saved order (created or updated). Only "id" is required: the order is stored by
// the time this arrives, so an odd member must not turn the save into a failure that invites a second order.
// An order number sent as a number is taken as its decimal text; any other odd member takes its default.
struct CreatedOrder {
    QString id;
    QString orderNumber;
    double total = 0;
    std::optional<QString> status;
    std::optional<QString> conversationId;
    std::optional<QString> customerMessage; // composed by the service for the customer's conversation

    bool operator==(const CreatedOrder&) const = default;

    static CreatedOrder fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const; // decode only, never defined
};

} // namespace marovelle
