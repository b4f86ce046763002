/*
 * Downloads the QR image of a receipt and decodes it, giving no value when the address, the
 * transfer or the content is unfit. The address is checked before the request, at each redirect
 * and once more on the final reply. One wait covers the transfer, and it ends when the reply
 * finishes, whether by itself, by the size limit, by the timeout or by cancellation.
 */
#include "receiptrenderer.h"

#include "foundation/cancellation.h"
#include "foundation/cancelledreply.h"
#include "foundation/loopbackhost.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>

#include <memory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcReceiptQr, "marovelle.printing.qr")

namespace marovelle {

namespace {

// https anywhere, plain http only to this machine (the tests' fake service); never a URL carrying
// credentials of its own.
bool isFetchable(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"https"_s || (scheme == u"http"_s && isLoopbackHost(url.host()));
}

} // namespace

QCoro::Task<std::optional<QImage>> ReceiptRenderer::fetchImage(QNetworkAccessManager& network, Clock& clock, QString url)
{
    const QUrl target(url, QUrl::StrictMode);
    if (!isFetchable(target))
        co_return std::nullopt;
    CancelScope::throwIfCancelled();

    QNetworkRequest request(target);
    // Each redirect is checked here: it must stay fetchable and never step down from https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // Manual handling keeps stored credentials and cookies out of the request, and keeps cookies
    // of the reply from being saved.
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply* raw = network.get(request);
    // The guard also runs when cancellation throws out of the wait; the QPointer covers a reply
    // that is already gone.
    const auto dropReply = qScopeGuard([reply = QPointer<QNetworkReply>(raw)] {
        if (reply)
            reply->deleteLater();
    });

    // The connections are bound to this local object, so they end with the function and no handler
    // outlives the locals it refers to.
    QObject context;
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(raw, &QNetworkReply::downloadProgress, &context, [tooLarge, raw](qint64 received, qint64 total) {
        // The total is -1 while the length is unknown, so the bytes received are checked as well.
        if (received > maxQrBytes || total > maxQrBytes) {
            *tooLarge = true;
            raw->abort();
        }
    });
    const bool secure = target.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0;
    QObject::connect(raw, &QNetworkReply::redirected, &context, [raw, secure](const QUrl& next) {
        if (isFetchable(next) && (!secure || next.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0))
            Q_EMIT raw->redirectAllowed();
        else
            raw->abort();
    });

    CancelScope deadline(CancelScope::current());
    Suspension finished(
        [raw, &context, &deadline, &clock](Suspension::Completion done) {
            // A reply that has already finished will not signal again, so waiting for the signal
            // would never end.
            if (raw->isFinished()) {
                done();
                return;
            }
            QObject::connect(raw, &QNetworkReply::finished, &context, [done] { done(); });
            QPointer<QNetworkReply> guard(raw);
            deadline.launch([&clock, guard]() -> QCoro::Task<> {
                co_await clock.sleep(qrTimeout);
                if (guard)
                    guard->abort(); // finishes the reply, which ends the wait
            });
        },
        [guard = QPointer<QNetworkReply>(raw)] { abortCancelledReply(guard); });
    co_await finished;
    // Stops the timeout as soon as the reply is in, so it no longer sleeps on.
    deadline.cancel();

    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (*tooLarge || raw->error() != QNetworkReply::NoError || status != 200 || !isFetchable(raw->url())) {
        qCDebug(lcReceiptQr) << "no QR image:" << status << raw->error() << (*tooLarge ? "too large" : "");
        co_return std::nullopt;
    }
    const QByteArray body = raw->readAll();
    // The size is checked again on the actual body before any decoding.
    if (body.size() > maxQrBytes)
        co_return std::nullopt;
    QImage image;
    if (!image.loadFromData(body))
        co_return std::nullopt;
    co_return image;
}

} // namespace marovelle
