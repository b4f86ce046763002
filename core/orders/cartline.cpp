#include "cartline.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

double CartLine::basePrice() const
{
    double price = unitPrice;
    for (const Topping& topping : toppings)
        price -= topping.price;
    return price;
}

QString CartLine::key(const QString& productId, const QList<Topping>& toppings)
{
    if (toppings.isEmpty())
        return productId;
    QStringList ids;
    ids.reserve(toppings.size());
    for (const Topping& topping : toppings)
        ids.append(topping.id);
    // Code-unit order, not the locale's: the key is only ever compared with keys built here.
    std::sort(ids.begin(), ids.end());
    return productId + u'|' + ids.join(u',');
}

} // namespace marovelle
