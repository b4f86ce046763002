#include "customerdetailcontroller.h"

#include "api/apierror.h"
#include "calls/callsservice.h"
#include "calls/callnumber.h"
#include "foundation/error.h"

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
    auto callsCall = m_callsLoad.run(u"CustomerDetailController.calls"_s,
                                     [service = m_callsService, id = m_customer.id] { return service->calls(id, callsLimit); },
                                     LoadState::Busy::Quiet);
    const std::optional<QList<CallLogItem>> all = co_await std::move(callsCall);
    if (!all)
        co_return;
    QList<CallLogItem> mine;
    for (const CallLogItem& call : *all) {
        if (belongsTo(call, m_customer.id, number))
            mine.append(call);
    }
    m_calls->setRows(mine);
    m_callsLoaded = true;
    Q_EMIT callsChanged();
}

void CustomerDetailController::play(const QString& callId)
{
    for (const CallLogItem& call : m_calls->rows()) {
        if (call.id == callId) {
            launchDetached([this, call]() -> QCoro::Task<> { co_await playNow(call); });
            return;
        }
    }
}

QCoro::Task<> CustomerDetailController::playNow(CallLogItem call)
{
    auto urlCall = m_callsLoad.run(
        u"CustomerDetailController.play"_s,
        [service = m_callsService, id = call.id]() -> QCoro::Task<QUrl> {
            QUrl url;
            auto fetch = failureOf([&]() -> QCoro::Task<> { url = co_await service->recordingURL(id); });
            const Failure failure = co_await std::move(fetch);
            if (!failure)
                co_return url;
            // A recording not there yet says so in the member's words.
            try {
                failure.rethrow();
            } catch (const APIError& e) {
                if (e.status() == 404)
                    throw MessageError(
                        u"Cuộc gọi này chưa có ghi âm (có thể đang được xử lý, thử lại sau ít phút)."_s);
                throw;
            }
        },
        LoadState::Busy::Quiet);
    const std::optional<QUrl> url = co_await std::move(urlCall);
    if (!url)
        co_return;
    m_playing = PlayingRecording{*url, shownName(), call.createdAt};
    Q_EMIT playingChanged();
}

void CustomerDetailController::dismissPlaying()
{
    if (!m_playing)
        return;
    m_playing.reset();
    Q_EMIT playingChanged();
}

} // namespace marovelle
