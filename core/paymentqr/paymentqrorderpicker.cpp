/*
 * Shows the form's loaded orders as rows and its picks as an ordered list, building both anew on
 * each read. The form holds the state; this object only relays its signals.
 */
#include "paymentqrorderpicker.h"

#include "formatting/format.h"

namespace marovelle {

PaymentQROrderPicker::PaymentQROrderPicker(PaymentQRViewModel& form) : m_form(form)
{
    connect(&form, &PaymentQRViewModel::allOrdersChanged, this, &PaymentQROrderPicker::allOrdersChanged);
    connect(&form, &PaymentQRViewModel::isLoadingOrdersChanged, this, &PaymentQROrderPicker::isLoadingOrdersChanged);
    connect(&form, &PaymentQRViewModel::ordersChanged, this, &PaymentQROrderPicker::ordersChanged);
    connect(&form, &PaymentQRViewModel::pickedIdsChanged, this, &PaymentQROrderPicker::pickedIdsChanged);
    // Covers the total and the transfer text, which depend on the orders as well as on the picks.
    connect(&form, &PaymentQRViewModel::pickedChanged, this, &PaymentQROrderPicker::pickedChanged);
}

QVariantList PaymentQROrderPicker::orders() const
{
    QVariantList rows;
    for (const OrderDetail& order : m_form.orders()) {
        rows.append(QVariant::fromValue(PaymentQROrderRow{order.id, order.orderNumber, order.customerDisplay(),
                                                          order.status, Format::money(order.total)}));
    }
    return rows;
}

QStringList PaymentQROrderPicker::pickedIds() const
{
    // Walks the orders because a QSet has no defined order: picks c and a over the list a, b, c
    // give a, c. A picked id that is not listed is left out.
    QStringList ids;
    for (const OrderDetail& order : m_form.orders()) {
        if (m_form.pickedIds().contains(order.id))
            ids.append(order.id);
    }
    return ids;
}

} // namespace marovelle
