/*
 * Passes the controller's two failure signals on as its own, so bindings to the texts read through
 * it refresh.
 */
#include "customerdetaileditfailures.h"

namespace marovelle {

CustomerDetailEditFailures::CustomerDetailEditFailures(CustomerDetailController& detail) : m_detail(detail)
{
    connect(&detail, &CustomerDetailController::renameErrorChanged, this, &CustomerDetailEditFailures::renameErrorChanged);
    connect(&detail, &CustomerDetailController::addressErrorChanged, this, &CustomerDetailEditFailures::addressErrorChanged);
}

} // namespace marovelle
