#include "mediadownload.h"

#include "foundation/cancellation.h"
#include "foundation/cancelledreply.h"
#include "foundation/loopbackhost.h"
#include "mediaerror.h"
#include "medialogging.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// An idle connection gives up after this long, as the platform's default session would.
constexpr int kTransferTimeoutMs = 60'000;

} // namespace

bool isFetchableMediaURL(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"https"_s || (scheme == u"http"_s && isLoopbackHost(url.host()));
}

QCoro::Task<QByteArray> downloadMedia(QNetworkAccessManager& network, QUrl url, qint64 maxBytes)
{
    if (!isFetchableMediaURL(url))
        throw MediaError(MediaError::Code::UnsupportedURL);
    CancelScope::throwIfCancelled();

    QNetworkRequest request(url);
    // Each redirect is checked here before it is followed: it must be fetchable and never step down from https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* raw = network.get(request);
    // The manager deletes the replies it still holds when it goes, and a cancelled wait resumes only later,
    // from the event loop: let the reply go only while it still exists.
    const auto dropReply = qScopeGuard([reply = QPointer<QNetworkReply>(raw)] {
        if (reply)
            reply->deleteLater();
    });

    // Connections made with this frame-local context end with the frame, whatever the reply does later.
    QObject context;
    bool tooLarge = false;
    bool refusedRedirect = false;
    const bool secure = url.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0;
    QObject::connect(raw, &QNetworkReply::redirected, &context, [raw, secure, &refusedRedirect](const QUrl& next) {
        if (isFetchableMediaURL(next) && (!secure || next.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0)) {
            Q_EMIT raw->redirectAllowed();
            return;
        }
        refusedRedirect = true;
        raw->abort();
    });
    QObject::connect(raw, &QNetworkReply::downloadProgress, &context,
                     [&tooLarge, raw, maxBytes](qint64 received, qint64 total) {
                         if (received > maxBytes || total > maxBytes) {
                             tooLarge = true;
                             raw->abort();
                         }
                     });

    Suspension finished(
        [raw, &context](Suspension::Completion done) {
            if (raw->isFinished())
                done();
            else
                QObject::connect(raw, &QNetworkReply::finished, &context, [done] { done(); });
        },
        [guard = QPointer<QNetworkReply>(raw)] { abortCancelledReply(guard); });
    co_await finished;

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    qCDebug(lcMedia).noquote() << "GET" << url.path() << "->"
                               << (status.isValid() ? QString::number(status.toInt()) : raw->errorString());
    if (tooLarge)
        throw MediaError(MediaError::Code::TooLarge);
    if (refusedRedirect)
        throw MediaError(MediaError::Code::UnsupportedURL);
    if (!status.isValid()) {
        switch (raw->error()) {
        case QNetworkReply::NoError:
        case QNetworkReply::ProtocolFailure:
        case QNetworkReply::ProtocolUnknownError: throw MediaError(MediaError::Code::BadServerResponse);
        default: throw MediaError(MediaError::Code::Transfer, raw->error());
        }
    }
    if (!isFetchableMediaURL(raw->url()))
        throw MediaError(MediaError::Code::UnsupportedURL);
    const int code = status.toInt();
    QByteArray body = raw->readAll();
    if (code < 200 || code > 299 || body.isEmpty())
        throw MediaError(MediaError::Code::BadServerResponse);
    if (body.size() > maxBytes)
        throw MediaError(MediaError::Code::TooLarge);
    co_return body;
}

} // namespace marovelle
