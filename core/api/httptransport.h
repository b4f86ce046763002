#pragma once

#include "apitypes.h"

#include <QCoroTask>

#include <exception>

class QNetworkAccessManager;

namespace marovelle {

// What came back from one transfer that reached an HTTP server.
struct HttpReply {
    int status = 0;
    QByteArray body;
};

// A transfer that did not produce an HTTP reply. The API client and the presigned upload each turn it into
// their own Vietnamese message.
class TransferFailure final : public std::exception {
public:
    enum class Kind { TimedOut, NotHttp, Other };
    explicit TransferFailure(Kind kind) : m_kind(kind) {}
    Kind kind() const { return m_kind; }
    const char* what() const noexcept override { return "transfer failed"; }

private:
    Kind m_kind;
};

// Sends one request over the shared network access manager and waits for the whole reply.
// - The time-out is an idle time-out, like the platform's: any bytes sent or received restart it.
// - A cancelled scope aborts the reply and ends with CancelledError; a time-out is a TransferFailure and
//   never looks like a cancellation.
// - A request carrying "Authorization" follows redirects only within its own origin, so the token never
//   reaches another host.
QCoro::Task<HttpReply> transfer(QNetworkAccessManager& network, HttpRequest request, ProgressHandler progress);

} // namespace marovelle
