/*
 * Decides whether an order's receipt hides its prices, trying the order type first and the origin
 * second.
 */
#include "printoptions.h"

#include "foundation/trimming.h"
#include "orders/orderdetail.h"

namespace marovelle {

bool PrintOptions::hidesPrices(const OrderDetail& order) const
{
    if (order.orderType && hidePriceOrderTypes.contains(*order.orderType))
        return true;
    if (!order.origin)
        return false;
    const QString origin = trimBlanks(*order.origin).toLower();
    // A blank origin stops here, since it would otherwise equal a blank entry in the list.
    if (origin.isEmpty())
        return false;
    for (const QString& entry : hidePriceOrigins) {
        if (trimBlanks(entry).toLower() == origin)
            return true;
    }
    return false;
}

} // namespace marovelle
