/*
 * Decodes the reply to a saved order, reading the id first and strictly, so that a reply without
 * one fails, and then filling the other members over their defaults.
 */
#include "createdorder.h"

#include "customers/customfieldvalue.h"

using namespace Qt::StringLiterals;

namespace marovelle {

CreatedOrder CreatedOrder::fromJson(json::ObjectReader& reader)
{
    CreatedOrder order;
    order.id = reader.required<QString>("id"_L1);
    // Read raw because two JSON types are accepted; a bool, null, array or object matches neither
    // branch and leaves the number empty.
    if (const auto number = reader.raw("orderNumber"_L1)) {
        if (number->isString())
            order.orderNumber = number->toString();
        else if (number->isDouble())
            order.orderNumber = CustomFieldValue::displayNumber(number->toDouble());
    }
    reader.lenient("total"_L1, order.total);
    reader.lenient("status"_L1, order.status);
    reader.lenient("conversationId"_L1, order.conversationId);
    reader.lenient("customerMessage"_L1, order.customerMessage);
    return order;
}

} // namespace marovelle
