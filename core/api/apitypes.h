#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <tuple>

namespace marovelle {

class Clock;

// The body of a request that must carry JSON but has no data: it goes out as "{}".
struct EmptyBody {
    bool operator==(const EmptyBody&) const = default;
    static constexpr auto fields() { return std::tuple{}; }
};

// The reply type of calls whose successful reply carries nothing of use: its body is never read.
struct EmptyResponse {
    bool operator==(const EmptyResponse&) const = default;
};

struct QueryItem {
    QString name;
    QString value;
    bool operator==(const QueryItem&) const = default;
};
using Query = QList<QueryItem>;

// Upload progress, a fraction from 0 to 1; called on any thread.
using ProgressHandler = std::function<void(double)>;

// One finished request, as the transport sends it.
struct HttpRequest {
    // The largest reply body a request takes unless its endpoint says otherwise: room many times over for
    // the longest lists the service sends (pages of records, a whole product catalogue), and far below what
    // would strain the machine or the window.
    static constexpr qint64 defaultMaxReplyBytes = 16 * 1024 * 1024;

    QUrl url;
    QByteArray method;
    QList<QPair<QByteArray, QByteArray>> headers; // in the order they were set
    std::optional<QByteArray> body;
    // The whole request's time limit, from the send to the last byte of the reply: a peer that keeps
    // sending a byte now and then cannot hold the request open beyond it.
    double timeoutSeconds = 20;
    // The clock the time limit runs on; null is the wall clock. A test gives its own to make a request run
    // past its limit without waiting for it.
    Clock* timeLimitClock = nullptr;
    // A reply body longer than this aborts the transfer (TransferFailure::Kind::TooLarge).
    qint64 maxReplyBytes = defaultMaxReplyBytes;

    std::optional<QByteArray> header(const QByteArray& name) const;
    void setHeader(const QByteArray& name, const QByteArray& value);
};

} // namespace marovelle
