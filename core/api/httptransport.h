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
    // TooLarge: the reply body passed the request's maxReplyBytes; the transfer was aborted there.
    enum class Kind { TimedOut, NotHttp, TooLarge, Other };
    explicit TransferFailure(Kind kind) : m_kind(kind) {}
    Kind kind() const { return m_kind; }
    const char* what() const noexcept override { return "transfer failed"; }

private:
    Kind m_kind;
};

// Sends one request over the shared network access manager and waits for the whole reply.
// - The time-out covers the whole request, from the send to the last byte: bytes sent or received do not
//   extend it, so a peer that trickles its reply cannot keep the request open.
// - The body is read as it arrives and the transfer aborted as soon as it passes the request's
//   maxReplyBytes (at once when the reply announces a longer body), so a huge or endless reply costs at most
//   the limit; Qt's own buffer is kept small for the same reason.
// - A cancelled scope aborts the reply and ends with CancelledError; a time-out is a TransferFailure and
//   never looks like a cancellation.
// - A request carrying "Authorization" follows redirects only within its own origin, so the token never
//   reaches another host.
QCoro::Task<HttpReply> transfer(QNetworkAccessManager& network, HttpRequest request, ProgressHandler progress);

} // namespace marovelle
