/*
 * Passes the form's state through to the views that bind to it. Each getter asks the form afresh
 * and nothing is cached, so the constructor's signal relays are what make a binding read again.
 */
#include "ordersubmitstate.h"

#include "orderviewmodel.h"

namespace marovelle {

// The form is held by reference and must outlive this object, which takes no parent.
OrderSubmitState::OrderSubmitState(OrderViewModel& form) : m_form(form)
{
    // derivedChanged covers more than one answer by its name alone, so canSubmitChanged may arrive
    // with canSubmit unchanged.
    connect(&form, &OrderViewModel::derivedChanged, this, &OrderSubmitState::canSubmitChanged);
    connect(&form, &OrderViewModel::isSubmittingChanged, this, &OrderSubmitState::isSubmittingChanged);
    connect(&form, &OrderViewModel::errorMessageChanged, this, &OrderSubmitState::errorMessageChanged);
    // One signal serves both hasCreated and createdOrderNumber.
    connect(&form, &OrderViewModel::createdChanged, this, &OrderSubmitState::createdChanged);
    connect(&form, &OrderViewModel::messageWarningChanged, this, &OrderSubmitState::messageWarningChanged);
    // Whether the customer is messaged is read again when the form's editing state changes.
    connect(&form, &OrderViewModel::editingChanged, this, &OrderSubmitState::messagesCustomerChanged);
    connect(&form, &OrderViewModel::resultTextChanged, this, &OrderSubmitState::resultTextChanged);
}

bool OrderSubmitState::canSubmit() const
{
    return m_form.canSubmit();
}

bool OrderSubmitState::isSubmitting() const
{
    return m_form.isSubmitting();
}

QString OrderSubmitState::errorMessage() const
{
    return m_form.errorText();
}

bool OrderSubmitState::hasCreated() const
{
    return m_form.hasCreated();
}

QString OrderSubmitState::createdOrderNumber() const
{
    return m_form.createdOrderNumber();
}

QString OrderSubmitState::messageWarning() const
{
    return m_form.messageWarningText();
}

bool OrderSubmitState::messagesCustomer() const
{
    return m_form.messagesCustomer();
}

QString OrderSubmitState::resultText() const
{
    return m_form.resultText();
}

} // namespace marovelle
