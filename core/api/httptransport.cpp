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
    out.setTransferTimeout(0); // our own idle timer below tells a time-out from a cancellation
    for (const auto& [name, value] : request.headers)
        out.setRawHeader(name, value);
    return out;
}

// The idle time limit of one transfer: it expires once nothing was sent or received for `limit`. On the wall
// clock it is a restarted timer; on an injected clock a watchdog that sleeps until the last activity plus the
// limit, so a test can let a request run past its limit by moving its clock.
class IdleLimit {
public:
    IdleLimit(Clock* clock, std::chrono::milliseconds limit, std::function<void()> expired)
        : m_clock(clock), m_limit(limit), m_expired(std::move(expired))
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(limit);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { m_expired(); });
    }

    void start()
    {
        if (!m_clock) {
            m_timer.start();
            return;
        }
        m_last = m_clock->now();
        m_watchdog.emplace();
        m_watchdog->launch([this]() -> QCoro::Task<> {
            for (;;) {
                const qint64 left = m_limit.count() - m_last.msecsTo(m_clock->now());
                if (left <= 0) {
                    // The transfer may end (and this object with it) inside the call: keep what it runs.
                    const std::function<void()> expired = m_expired;
                    expired();
                    co_return;
                }
                co_await m_clock->sleep(std::chrono::milliseconds(left));
            }
        });
    }

    void restart()
    {
        if (m_clock)
            m_last = m_clock->now();
        else
            m_timer.start();
    }

    // Lives exactly as long as the limit: the context of connections that use it.
    QObject* context() { return &m_timer; }

    void stop()
    {
        m_timer.stop();
        m_watchdog.reset();
    }

private:
    Clock* m_clock;
    std::chrono::milliseconds m_limit;
    std::function<void()> m_expired;
    QTimer m_timer;
    QDateTime m_last;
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
    IdleLimit idle(request.timeLimitClock, std::chrono::milliseconds(std::max<qint64>(1, qint64(request.timeoutSeconds * 1000))),
                   [&timedOut, reply = QPointer<QNetworkReply>(raw)] {
                       timedOut = true;
                       if (reply)
                           reply->abort();
                   });
    QObject::connect(raw, &QNetworkReply::downloadProgress, idle.context(), [&idle] { idle.restart(); });

    // Progress is observed only for a request with a body and a caller that asked for it.
    std::optional<UploadProgressDelegate> delegate;
    if (progress && request.body)
        delegate.emplace(progress);
    QObject::connect(raw, &QNetworkReply::uploadProgress, idle.context(), [&idle, &delegate](qint64 sent, qint64 total) {
        idle.restart();
        if (delegate)
            delegate->didSendBodyData(sent, total);
    });
    idle.start();

    Suspension finished(
        [raw](Suspension::Completion done) {
            if (raw->isFinished())
                done();
            else
                QObject::connect(raw, &QNetworkReply::finished, raw, [done] { done(); });
        },
        [guard = QPointer<QNetworkReply>(raw)] { abortCancelledReply(guard); });
    co_await finished;
    idle.stop();

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    qCDebug(lcApi).noquote() << request.method << request.url.path(QUrl::FullyEncoded) << "->"
                             << (status.isValid() ? QString::number(status.toInt()) : raw->errorString());
    if (timedOut)
        throw TransferFailure(TransferFailure::Kind::TimedOut);
    if (status.isValid())
        co_return HttpReply{status.toInt(), raw->readAll()};
    switch (raw->error()) {
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::NoError: throw TransferFailure(TransferFailure::Kind::NotHttp);
    default: throw TransferFailure(TransferFailure::Kind::Other);
    }
}

} // namespace marovelle
