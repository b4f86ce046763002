/*
 * Keeps no copy of the print state: its getters ask the controller at the moment of the call, and
 * the controller's two change signals are passed on as this object's own.
 */
#include "orderprintstate.h"

#include "orderdetailcontroller.h"

namespace marovelle {

OrderPrintState::OrderPrintState(OrderDetailController& detail) : m_detail(detail)
{
    connect(&detail, &OrderDetailController::printingChanged, this, &OrderPrintState::printingChanged);
    connect(&detail, &OrderDetailController::printNoteChanged, this, &OrderPrintState::noteChanged);
}

bool OrderPrintState::printing() const
{
    return m_detail.printing();
}

QString OrderPrintState::note() const
{
    return m_detail.printNoteText();
}

bool OrderPrintState::hasNote() const
{
    return m_detail.hasPrintNote();
}

} // namespace marovelle
