#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QUrl>

class QNetworkAccessManager;

namespace marovelle {

// Whether a media URL may be fetched at all: https with a host, or plain http to this machine only (the
// tests' fakes), the rule of every connection of the app. Plain http elsewhere would show what anyone on the
// way put in its place and tell them what the member looks at; any other scheme (file:, data:, a custom
// one) would read local files or reach handlers that were never meant for downloaded pictures.
bool isFetchableMediaURL(const QUrl& url);

// One plain GET of a media body. Succeeds only with a status in 200-299 and a non-empty body of at most
// maxBytes; otherwise throws MediaError. An address, or a redirect, that is not fetchable is refused before
// any request goes to it (UnsupportedURL). A cancelled scope aborts the transfer (CancelledError).
QCoro::Task<QByteArray> downloadMedia(QNetworkAccessManager& network, QUrl url, qint64 maxBytes);

} // namespace marovelle
