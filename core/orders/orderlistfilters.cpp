/*
 * Passes each read, and the write of the range, straight to the screen's controller and stores no
 * value itself, so the two cannot disagree. The controller's filtersChanged is relayed as changed,
 * on which bindings read their properties again. The controller is held by reference and must
 * outlive this object.
 */
#include "orderlistfilters.h"

#include "ordersscreencontroller.h"

namespace marovelle {

OrderListFilters::OrderListFilters(OrdersScreenController& screen) : m_screen(screen)
{
    connect(&screen, &OrdersScreenController::filtersChanged, this, &OrderListFilters::changed);
}

QString OrderListFilters::status() const
{
    return m_screen.statusFilter();
}

int OrderListFilters::range() const
{
    return m_screen.rangeIndex();
}

void OrderListFilters::setRange(int index)
{
    m_screen.setRangeIndex(index);
}

QString OrderListFilters::sortField() const
{
    return m_screen.sortField();
}

bool OrderListFilters::sortAscending() const
{
    return m_screen.sortAscending();
}

QString OrderListFilters::sortLabel() const
{
    return m_screen.sortLabel();
}

bool OrderListFilters::filtered() const
{
    return m_screen.filtered();
}

} // namespace marovelle
