#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QUrl>

class QNetworkAccessManager;

namespace marovelle {

// Whether a media URL may be fetched at all: http or https with a host. Anything else (file:, data:, a
// custom scheme) would read local files or reach handlers that were never meant for downloaded pictures.
bool isFetchableMediaURL(const QUrl& url);

// One plain GET of a media body. Succeeds only with a status in 200-299 and a non-empty body of at most
// maxBytes; otherwise throws MediaError. A cancelled scope aborts the transfer (CancelledError).
QCoro::Task<QByteArray> downloadMedia(QNetworkAccessManager& network, QUrl url, qint64 maxBytes);

} // namespace marovelle
