/*
 * Gives a service without recordings or a customer log its answers: an APIError thrown, or an
 * empty list.
 */
#include "callsservice.h"

#include "api/apierror.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QCoro::Task<QUrl> CallsService::recordingURL(QString)
{
    throw APIError(0, u"Không hỗ trợ"_s);
    // Never reached, but a co_return makes the function a coroutine, so the throw surfaces where
    // the task is awaited.
    co_return QUrl();
}

QCoro::Task<QList<CallLogItem>> CallsService::calls(QString, int)
{
    co_return QList<CallLogItem>();
}

} // namespace marovelle
