#pragma once

#include "product.h"

namespace marovelle {

// One line of the order editor's cart before the order is sent. Lines of the same product with the same set
// of toppings are one line: key() is their identity, whatever order the toppings were chosen in.
struct CartLine {
    QString productId;
    QString name;
    double unitPrice = 0; // one unit with all its toppings
    std::optional<QString> unit;
    int quantity = 1;
    QList<Topping> toppings; // in the order the editor gave them

    bool operator==(const CartLine&) const = default;

    // The product's own price: the unit price without the toppings, so it survives a change of toppings.
    double basePrice() const;
    double lineTotal() const { return unitPrice * double(quantity); }
    QString id() const { return key(productId, toppings); }

    // The product id alone, or the id, "|" and the topping ids sorted by plain character order, joined by ",".
    static QString key(const QString& productId, const QList<Topping>& toppings);
};

} // namespace marovelle
