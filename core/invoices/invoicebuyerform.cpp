/*
 * Relays the invoice form's change signals and writes each edit back as a changed copy of the
 * whole buyer, leaving it to the form to decide whether anything changed.
 */
#include "invoicebuyerform.h"

namespace marovelle {

InvoiceBuyerForm::InvoiceBuyerForm(InvoiceViewModel& form) : m_form(form)
{
    connect(&form, &InvoiceViewModel::buyerChanged, this, &InvoiceBuyerForm::buyerChanged);
    connect(&form, &InvoiceViewModel::isLookingUpChanged, this, &InvoiceBuyerForm::isLookingUpChanged);
    connect(&form, &InvoiceViewModel::lookupHintChanged, this, &InvoiceBuyerForm::lookupHintChanged);
}

void InvoiceBuyerForm::setKind(const QString& kind)
{
    const auto value = InvoiceBuyer::kindFrom(kind);
    if (!value)
        return;
    InvoiceBuyer buyer = m_form.buyer();
    buyer.type = *value;
    m_form.setBuyer(buyer);
}

void InvoiceBuyerForm::edit(QString InvoiceBuyer::*field, const QString& text)
{
    InvoiceBuyer buyer = m_form.buyer();
    // The member pointer picks the field, so one function serves the text setters.
    buyer.*field = text;
    m_form.setBuyer(buyer);
}

} // namespace marovelle
