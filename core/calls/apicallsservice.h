/*
 * Declares a calls service that holds no state of its own beyond a borrowed client.
 */
#pragma once

#include "callsservice.h"

namespace marovelle {

class APIClient;

// The calls service over the REST service (callendpoints.h).
class APICallsService : public CallsService {
public:
    explicit APICallsService(APIClient& client) : m_client(client) {}

    using CallsService::calls;
    QCoro::Task<QList<CallLogItem>> calls(std::optional<CallLogStatus> status, int limit) override;
    QCoro::Task<ClaimedCall> answerCall(QString id) override;
    QCoro::Task<QUrl> recordingURL(QString id) override;
    QCoro::Task<QList<CallLogItem>> calls(QString customerId, int limit) override;

private:
    // Not owned: the client must outlive this object and every request still running through it.
    APIClient& m_client;
};

} // namespace marovelle
