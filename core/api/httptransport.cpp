#include "httptransport.h"

#include "apilogging.h"
#include "foundation/cancellation.h"
#include "foundation/cancelledreply.h"
#include "foundation/clock.h"
#include "uploadprogress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <optional>

namespace marovelle {

namespace {

QNetworkRequest toNetworkRequest(const HttpRequest& request)
{
    QNetworkRequest out(request.url);
    const bool carriesToken = request.header("Authorization").has_value();
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     carriesToken ? QNetworkRequest::SameOriginRedirectPolicy
                                  : QNetworkRequest::NoLessSafeRedirectPolicy);
    out.setTransferTimeout(0); // our own deadline below tells a time-out from a cancellation
    for (const auto& [name, value] : request.headers)
        out.setRawHeader(name, value);
    return out;
}

// What Qt may hold of a reply before it is read. Every arrival is moved into the body at once; without a
// cap Qt's network thread would keep queueing a reply that comes faster than the GUI thread takes it.
constexpr qint64 kReadBufferBytes = 1024 * 1024;

// The time limit of one whole transfer, from the send on. On the wall clock a single-shot timer; on an
// injected clock one sleep of the whole limit, so a test can let a request run past it by moving its clock.
class Deadline {
public:
    Deadline(Clock* clock, std::chrono::milliseconds limit, std::function<void()> expired)
    {
        if (!clock) {
            m_timer.setSingleShot(true);
            QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(expired));
            m_timer.start(limit);
            return;
        }
        m_watchdog.emplace();
        // The transfer may end (and this object with it) inside expired(): the sleep owns its copy.
        m_watchdog->launch([clock, limit, expired = std::move(expired)]() -> QCoro::Task<> {
            co_await clock->sleep(limit);
            expired();
        });
    }

    void stop()
    {
        m_timer.stop();
        m_watchdog.reset();
    }

private:
    QTimer m_timer;
    std::optional<CancelScope> m_watchdog;
};

} // namespace

QCoro::Task<HttpReply> transfer(QNetworkAccessManager& network, HttpRequest request, ProgressHandler progress)
{
    CancelScope::throwIfCancelled();

    const QNetworkRequest networkRequest = toNetworkRequest(request);
    QNetworkReply* raw = request.body ? network.sendCustomRequest(networkRequest, request.method, *request.body)
                                      : network.sendCustomRequest(networkRequest, request.method);
    // The manager deletes the replies it still holds when it goes, and a cancelled wait resumes only later,
    // from the event loop: let the reply go only while it still exists.
    const auto dropReply = qScopeGuard([reply = QPointer<QNetworkReply>(raw)] {
        if (reply)
            reply->deleteLater();
    });

    bool timedOut = false;
    Deadline deadline(request.timeLimitClock,
                      std::chrono::milliseconds(std::max<qint64>(1, qint64(request.timeoutSeconds * 1000))),
                      [&timedOut, reply = QPointer<QNetworkReply>(raw)] {
                          timedOut = true;
                          if (reply)
                              reply->abort();
                      });

    // Connections made with this frame-local context end with the frame, whatever the reply does later.
    QObject context;
    QByteArray body;
    bool tooLarge = false;
    const qint64 limit = std::max<qint64>(0, request.maxReplyBytes);
    raw->setReadBufferSize(std::min(kReadBufferBytes, limit + 1));
    // Each refusal aborts last: the abort may finish the transfer, and this frame with it, from inside.
    QObject::connect(raw, &QNetworkReply::metaDataChanged, &context, [raw, limit, &body, &tooLarge] {
        const QVariant announced = raw->header(QNetworkRequest::ContentLengthHeader);
        if (!announced.isValid())
            return;
        if (announced.toLongLong() > limit) {
            tooLarge = true;
            raw->abort();
            return;
        }
        body.reserve(announced.toLongLong());
    });
    // One byte past the limit tells enough; the rest is never taken in.
    const auto take = [raw, limit, &body] {
        body += raw->read(std::min(raw->bytesAvailable(), limit + 1 - body.size()));
    };
    QObject::connect(raw, &QNetworkReply::readyRead, &context, [raw, limit, &body, &tooLarge, take] {
        take();
        if (body.size() > limit) {
            tooLarge = true;
            raw->abort();
        }
    });

    // Progress is observed only for a request with a body and a caller that asked for it.
    std::optional<UploadProgressDelegate> delegate;
    if (progress && request.body)
        delegate.emplace(progress);
    if (delegate) {
        QObject::connect(raw, &QNetworkReply::uploadProgress, &context,
                         [&delegate](qint64 sent, qint64 total) { delegate->didSendBodyData(sent, total); });
    }

    Suspension finished(
        [raw, &context](Suspension::Completion done) {
            if (raw->isFinished())
                done();
            else
                QObject::connect(raw, &QNetworkReply::finished, &context, [done] { done(); });
        },
        [guard = QPointer<QNetworkReply>(raw)] { abortCancelledReply(guard); });
    co_await finished;
    deadline.stop();

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    qCDebug(lcApi).noquote() << request.method << request.url.path(QUrl::FullyEncoded) << "->"
                             << (status.isValid() ? QString::number(status.toInt()) : raw->errorString());
    if (timedOut)
        throw TransferFailure(TransferFailure::Kind::TimedOut);
    if (tooLarge)
        throw TransferFailure(TransferFailure::Kind::TooLarge);
    if (status.isValid()) {
        take(); // what came with the end of the reply
        if (body.size() > limit)
            throw TransferFailure(TransferFailure::Kind::TooLarge);
        co_return HttpReply{status.toInt(), std::move(body)};
    }
    switch (raw->error()) {
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::NoError: throw TransferFailure(TransferFailure::Kind::NotHttp);
    default: throw TransferFailure(TransferFailure::Kind::Other);
    }
}

} // namespace marovelle
