/*
 * Relays the controller's customer, address, label and info signals as its own, so bindings to the
 * values read through it refresh. Nothing is stored here.
 */
#include "customerdetailinfo.h"

#include "customercontactrow.h"

namespace marovelle {

CustomerDetailInfo::CustomerDetailInfo(CustomerDetailController& detail) : m_detail(detail)
{
    connect(&detail, &CustomerDetailController::customerChanged, this, &CustomerDetailInfo::customerChanged);
    connect(&detail, &CustomerDetailController::addressChanged, this, &CustomerDetailInfo::addressChanged);
    connect(&detail, &CustomerDetailController::labelIdsChanged, this, &CustomerDetailInfo::labelIdsChanged);
    connect(&detail, &CustomerDetailController::infoChanged, this, &CustomerDetailInfo::infoChanged);
}

// Builds a new list at each read, wrapping every row whole and keeping the controller's order; no
// contacts give an empty list.
QVariantList CustomerDetailInfo::contacts() const
{
    QVariantList rows;
    for (const CustomerContactRow& row : m_detail.contacts())
        rows.append(QVariant::fromValue(row));
    return rows;
}

} // namespace marovelle
