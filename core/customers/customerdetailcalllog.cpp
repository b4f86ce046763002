#include "customerdetailcalllog.h"

namespace marovelle {

CustomerDetailCallLog::CustomerDetailCallLog(CustomerDetailController& detail) : m_detail(detail)
{
    connect(&detail, &CustomerDetailController::callsChanged, this, &CustomerDetailCallLog::callsChanged);
    connect(&detail, &CustomerDetailController::playingChanged, this, &CustomerDetailCallLog::playingChanged);
}

} // namespace marovelle
