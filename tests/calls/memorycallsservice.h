#pragma once

#include "api/apierror.h"
#include "calls/callsservice.h"
#include "fakes/callgate.h"

#include <functional>

namespace marovelle::testing {

// A calls service in memory: answers from the fields below, or throws `failure` when set; every operation
// first passes its gate, so a test can hold a reply and look at the state in between.
class MemoryCallsService : public CallsService {
public:
    QList<CallLogItem> list;
    ClaimedCall claimReply;
    QUrl recording;
    std::optional<APIError> listFailure;
    std::optional<APIError> claimFailure;
    std::optional<APIError> recordingFailure;
    fakes::CallGate listGate;
    QStringList asked; // "calls", "answer:<id>", "recording:<id>"

    using CallsService::calls;
    QCoro::Task<QList<CallLogItem>> calls(std::optional<CallLogStatus> status, int limit) override
    {
        asked.append(QStringLiteral("calls") + (status ? QStringLiteral(":") + json::rawValue(*status) : QString()) + QStringLiteral("/")
                     + QString::number(limit));
        co_await listGate.pass();
        if (listFailure)
            throw *listFailure;
        co_return QList<CallLogItem>(list);
    }
    QCoro::Task<ClaimedCall> answerCall(QString id) override
    {
        asked.append(QStringLiteral("answer:") + id);
        if (claimFailure)
            throw *claimFailure;
        co_return ClaimedCall(claimReply);
    }
    QCoro::Task<QUrl> recordingURL(QString id) override
    {
        asked.append(QStringLiteral("recording:") + id);
        if (recordingFailure)
            throw *recordingFailure;
        co_return QUrl(recording);
    }
};

inline CallLogItem call(const QString& id, CallLogStatus status, int minute, std::optional<QString> direction = {})
{
    CallLogItem item;
    item.id = id;
    item.status = status;
    item.createdAt = QDateTime::fromSecsSinceEpoch(1714557600 + minute * 60, Qt::UTC);
    item.direction = std::move(direction);
    return item;
}

} // namespace marovelle::testing
