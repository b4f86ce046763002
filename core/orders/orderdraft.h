#pragma once

#include "foundation/json.h"

#include <QList>

#include <optional>

namespace marovelle {

// The service AI's proposal of an order, made from one customer message. Bad items are left out with one
// warning; a note of any other kind than text is no note. Only a reply that is not an object fails.
struct OrderDraft {
    struct Item {
        QString productId;
        std::optional<QString> productNameSnapshot;
        std::optional<double> unitPriceSnapshot;
        std::optional<int> quantity;

        bool operator==(const Item&) const = default;
        static constexpr auto fields()
        {
            return std::tuple{json::field("productId", &Item::productId),
                              json::field("productNameSnapshot", &Item::productNameSnapshot),
                              json::field("unitPriceSnapshot", &Item::unitPriceSnapshot),
                              json::field("quantity", &Item::quantity)};
        }
    };

    QList<Item> items;
    std::optional<QString> note;

    bool operator==(const OrderDraft&) const = default;

    static OrderDraft fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const; // decode only, never defined
};

} // namespace marovelle
