#include "cancelledreply.h"

#include <QCoreApplication>
#include <QNetworkReply>

namespace marovelle {

void abortCancelledReply(QNetworkReply* reply) {
    if (!reply)
        return;
    // In this order: the deletion is queued ahead of whatever the thread hands over from here on (status, data,
    // error and end come as queued calls), and the calls queued before it are dropped.
    reply->deleteLater();
    QCoreApplication::removePostedEvents(reply, QEvent::MetaCall);
    reply->abort();
}

} // namespace marovelle
