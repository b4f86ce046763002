/*
 * Reads products and their toppings from the service's JSON, tolerating odd values except in ids
 * and names, whose errors reach the caller.
 */
#include "product.h"

#include "foundation/lossylist.h"

using namespace Qt::StringLiterals;

namespace marovelle {

Topping Topping::fromJson(json::ObjectReader& reader)
{
    Topping topping;
    try {
        // A number such as 12 becomes "12"; if that read fails the id is read as text, and an
        // error there is passed on.
        topping.id = QString::number(reader.required<qint64>("id"_L1));
    } catch (const DecodingError&) {
        topping.id = reader.required<QString>("id"_L1);
    }
    topping.name = reader.required<QString>("name"_L1);
    reader.lenient("code"_L1, topping.code);
    double basePrice = 0;
    bool hasBasePrice = false;
    try {
        // The flag, not the amount, records that a base price was found, so a basePrice of 0 still
        // wins over "price".
        if (auto value = reader.optional<double>("basePrice"_L1)) {
            basePrice = *value;
            hasBasePrice = true;
        }
    } catch (const DecodingError&) {
    }
    if (hasBasePrice)
        topping.price = basePrice;
    else
        reader.lenient("price"_L1, topping.price);
    return topping;
}

Product Product::fromJson(json::ObjectReader& reader)
{
    Product product;
    product.id = reader.required<QString>("id"_L1);
    product.name = reader.required<QString>("name"_L1);
    reader.lenient("code"_L1, product.code);
    reader.lenient("price"_L1, product.price);
    reader.lenient("unit"_L1, product.unit);
    reader.lenient("isActive"_L1, product.isActive);
    product.toppings = json::decodeLossy<Topping>(reader, "toppings"_L1);
    return product;
}

} // namespace marovelle
