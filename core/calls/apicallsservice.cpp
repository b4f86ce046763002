/*
 * Forwards each call-log operation to its callsapi counterpart with the held client; requests,
 * decoding and failures are settled there.
 */
#include "apicallsservice.h"

#include "callendpoints.h"

namespace marovelle {

QCoro::Task<QList<CallLogItem>> APICallsService::calls(std::optional<CallLogStatus> status, int limit)
{
    co_return co_await callsapi::calls(m_client, status, limit);
}

QCoro::Task<ClaimedCall> APICallsService::answerCall(QString id)
{
    // The id is moved into a by-value parameter, so the endpoint's coroutine owns the text while
    // its request runs.
    co_return co_await callsapi::answerCall(m_client, std::move(id));
}

QCoro::Task<QUrl> APICallsService::recordingURL(QString id)
{
    co_return co_await callsapi::recordingURL(m_client, std::move(id));
}

QCoro::Task<QList<CallLogItem>> APICallsService::calls(QString customerId, int limit)
{
    co_return co_await callsapi::calls(m_client, std::move(customerId), limit);
}

} // namespace marovelle
