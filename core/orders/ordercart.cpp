/*
 * Forwards each read and write to the form and keeps no copy of the cart, so the two cannot
 * disagree. The form's change signals are passed on as this object's own, which makes bindings
 * read the getters again. The form is held by reference and not owned, so it must outlive the use
 * of this object.
 */
#include "ordercart.h"

#include "orderviewmodel.h"

namespace marovelle {

OrderCart::OrderCart(OrderViewModel& form) : m_form(form)
{
    connect(&form, &OrderViewModel::discountChanged, this, &OrderCart::discountChanged);
    connect(&form, &OrderViewModel::noteChanged, this, &OrderCart::noteChanged);
    // One form signal serves four properties: both sums, the discount problem and whether the
    // discount text is readable.
    connect(&form, &OrderViewModel::derivedChanged, this, &OrderCart::totalsChanged);
}

CartListModel* OrderCart::lines() const
{
    return m_form.cartLines();
}

double OrderCart::discount() const
{
    return m_form.discount();
}

void OrderCart::setDiscount(double discount)
{
    m_form.setDiscount(discount);
}

QString OrderCart::discountText() const
{
    return m_form.discountText();
}

QString OrderCart::note() const
{
    return m_form.note();
}

void OrderCart::setNote(const QString& note)
{
    m_form.setNote(note);
}

double OrderCart::subtotal() const
{
    return m_form.subtotal();
}

double OrderCart::total() const
{
    return m_form.total();
}

QString OrderCart::discountProblem() const
{
    return m_form.discountProblemText();
}

bool OrderCart::discountReadable() const
{
    return m_form.discountReadable();
}

} // namespace marovelle
