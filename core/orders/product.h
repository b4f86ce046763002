#pragma once

#include "foundation/json.h"

#include <QList>

#include <optional>

namespace marovelle {

// An add-on of a product, and the add-on recorded on an order line. Read leniently but for its id and
// name: the service has sent ids as numbers, kept here as their decimal text.
struct Topping {
    QString id;
    QString name;
    std::optional<QString> code;
    double price = 0; // đồng added to the product's price: "basePrice" when it is a number, else "price"

    bool operator==(const Topping&) const = default;

    static Topping fromJson(json::ObjectReader& reader);
    // Decode only: declared for the kit's record concept and never defined, so encoding one cannot link.
    void toJson(QJsonObject& out, json::Keys keys) const;
};

// A sellable item of the shop's catalogue. Its id must be text (unlike a topping's); the rest takes
// defaults, and a bad topping is left out of the list with one warning.
struct Product {
    QString id;
    QString name;
    std::optional<QString> code;
    double price = 0; // unit price without toppings
    std::optional<QString> unit;
    bool isActive = true;
    QList<Topping> toppings;

    bool operator==(const Product&) const = default;

    static Product fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const; // decode only, never defined
};

} // namespace marovelle
