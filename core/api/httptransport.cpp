#include "httptransport.h"

#include "apilogging.h"
#include "foundation/cancellation.h"
#include "uploadprogress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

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
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(std::max<qint64>(1, qint64(request.timeoutSeconds * 1000)));
    QObject::connect(&idle, &QTimer::timeout, raw, [&timedOut, raw] {
        timedOut = true;
        raw->abort();
    });
    QObject::connect(raw, &QNetworkReply::downloadProgress, &idle, [&idle] { idle.start(); });

    // Progress is observed only for a request with a body and a caller that asked for it.
    std::optional<UploadProgressDelegate> delegate;
    if (progress && request.body)
        delegate.emplace(progress);
    QObject::connect(raw, &QNetworkReply::uploadProgress, &idle, [&idle, &delegate](qint64 sent, qint64 total) {
        idle.start();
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
        [guard = QPointer<QNetworkReply>(raw)] {
            if (guard)
                guard->abort();
        });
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
