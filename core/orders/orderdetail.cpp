/*
 * Decodes an order member by member over the struct's defaults and answers two display questions
 * about it. Only the id can fail the decode for being absent; lines, toppings and options go
 * through the lossy list decoder, which calls the line decoder for each line.
 */
#include "orderdetail.h"

#include "foundation/lossylist.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

OrderDetail::Line OrderDetail::Line::fromJson(json::ObjectReader& reader)
{
    Line line;
    reader.lenient("productId"_L1, line.productId);
    reader.lenient("productNameSnapshot"_L1, line.productNameSnapshot);
    reader.lenient("unitPriceSnapshot"_L1, line.unitPriceSnapshot);
    reader.lenient("quantity"_L1, line.quantity);
    // Applied after the read, so a well-formed but impossible quantity is corrected too: 0 or -3
    // becomes 1, and 4 stays 4.
    line.quantity = std::max(line.quantity, 1);
    line.toppingSelections = json::decodeLossy<Topping>(reader, "toppingSelections"_L1);
    return line;
}

bool OrderDetail::isPending() const
{
    // An exact, case-sensitive match. An order whose status was missing or mistyped kept the
    // default and so counts as pending.
    return status == "pending"_L1;
}

QString OrderDetail::customerDisplay() const
{
    // An empty name is treated like a missing one, so the phone gets its turn.
    if (customerName && !customerName->isEmpty())
        return *customerName;
    if (customerPhone)
        return *customerPhone;
    return u"Khách vãng lai"_s;
}

OrderDetail OrderDetail::fromJson(json::ObjectReader& reader)
{
    OrderDetail order;
    order.id = reader.required<QString>("id"_L1);
    reader.lenient("orderNumber"_L1, order.orderNumber);
    reader.lenient("status"_L1, order.status);
    order.lineItems = json::decodeLossy<Line>(reader, "lineItems"_L1);
    reader.lenient("discountAmount"_L1, order.discountAmount);
    reader.lenient("total"_L1, order.total);
    reader.lenient("note"_L1, order.note);
    reader.lenient("conversationId"_L1, order.conversationId);
    // The wire names of these two differ from the field names, so a search for the field name
    // alone misses them.
    reader.lenient("customerNameSnapshot"_L1, order.customerName);
    reader.lenient("customerPhoneSnapshot"_L1, order.customerPhone);
    reader.lenient("subtotal"_L1, order.subtotal);
    reader.lenient("createdAt"_L1, order.createdAt);
    reader.lenient("orderType"_L1, order.orderType);
    order.options = json::decodeLossy<OrderOptionValue>(reader, "options"_L1);
    reader.lenient("paymentCode"_L1, order.paymentCode);
    reader.lenient("paymentQr"_L1, order.paymentQr);
    // Separate from "conversationId" above: neither member stands in for the other when one is
    // absent.
    reader.lenient("chatConversationId"_L1, order.chatConversationId);
    reader.lenient("origin"_L1, order.origin);
    reader.lenient("paidAt"_L1, order.paidAt);
    reader.lenient("shipping"_L1, order.shipping);
    reader.lenient("customerId"_L1, order.customerId);
    return order;
}

} // namespace marovelle
