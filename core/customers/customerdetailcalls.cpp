#include "customerdetailcontroller.h"

#include "api/apierror.h"
#include "calls/callendpoints.h"
#include "calls/callnumber.h"
#include "foundation/errorreporting.h"

using namespace Qt::StringLiterals;

namespace marovelle {

bool CustomerDetailController::belongsTo(const CallLogItem& call, const QString& customerId,
                                         const std::optional<QString>& number)
{
    if (call.customerId && *call.customerId == customerId)
        return true;
    return number && CallNumber::dialable(call.customerPhone) == number;
}

QCoro::Task<> CustomerDetailController::loadCalls()
{
    const std::optional<QString> number = CallNumber::dialable(m_customer.phone);
    try {
        const QList<CallLogItem> all = co_await callsapi::calls(*m_api, m_customer.id, callsLimit);
        QList<CallLogItem> mine;
        for (const CallLogItem& call : all) {
            if (belongsTo(call, m_customer.id, number))
                mine.append(call);
        }
        m_calls->setRows(mine);
        m_callsLoaded = true;
        Q_EMIT callsChanged();
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& e) {
        ErrorReporting::report(e, u"CustomerDetailView.calls"_s);
        setCallsError(describeException(e));
    }
}

void CustomerDetailController::play(const QString& callId)
{
    for (const CallLogItem& call : m_calls->rows()) {
        if (call.id == callId) {
            launchDetached([weak = QPointer(this), call]() -> QCoro::Task<> {
                if (weak)
                    co_await weak->playNow(call);
            });
            return;
        }
    }
}

QCoro::Task<> CustomerDetailController::playNow(CallLogItem call)
{
    QPointer<CustomerDetailController> weak(this);
    APIClient& api = *m_api;
    try {
        const QUrl url = co_await callsapi::recordingURL(api, call.id);
        if (!weak)
            co_return;
        weak->m_playing = PlayingRecording{url, weak->shownName(), call.createdAt};
        Q_EMIT weak->playingChanged();
    } catch (const CancelledError&) {
        throw;
    } catch (const APIError& e) {
        if (weak)
            weak->setCallsError(e.status() == 404
                                    ? u"Cuộc gọi này chưa có ghi âm (có thể đang được xử lý, thử lại sau ít phút)."_s
                                    : e.message());
    } catch (const std::exception& e) {
        if (weak)
            weak->setCallsError(describeException(e));
    }
}

void CustomerDetailController::dismissPlaying()
{
    if (!m_playing)
        return;
    m_playing.reset();
    Q_EMIT playingChanged();
}

} // namespace marovelle
