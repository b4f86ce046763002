/*
 * Presents the form's customer state to the customer section, with the form as the only holder of
 * that state. Changes in the form are passed on signal to signal, and the accessors then read the
 * current values from it.
 */
#include "ordercustomerchooser.h"

namespace marovelle {

OrderCustomerChooser::OrderCustomerChooser(OrderViewModel& form) : m_form(form)
{
    connect(&form, &OrderViewModel::customerModeChanged, this, &OrderCustomerChooser::modeChanged);
    connect(&form, &OrderViewModel::customerQueryChanged, this, &OrderCustomerChooser::queryChanged);
    connect(&form, &OrderViewModel::isSearchingCustomersChanged, this, &OrderCustomerChooser::isSearchingChanged);
    connect(&form, &OrderViewModel::customerResultsChanged, this, &OrderCustomerChooser::resultsChanged);
    connect(&form, &OrderViewModel::selectedCustomerChanged, this, &OrderCustomerChooser::selectedChanged);
    connect(&form, &OrderViewModel::newCustomerChanged, this, &OrderCustomerChooser::newCustomerChanged);
    // The problem text has its own signal, tied to the form's derived state and not to the typed
    // fields.
    connect(&form, &OrderViewModel::derivedChanged, this, &OrderCustomerChooser::newCustomerProblemChanged);
}

QVariantList OrderCustomerChooser::results() const
{
    QVariantList out;
    // Each hit is wrapped in a QVariant, through which QML reads the gadget's properties; the list
    // is built anew on each call.
    for (const OrderCustomer& customer : m_form.customerResults())
        out.append(QVariant::fromValue(customer));
    return out;
}

} // namespace marovelle
