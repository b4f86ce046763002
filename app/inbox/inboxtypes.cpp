/*
 * Looks for a screen's file on disk or in the resources; a remote address gives an empty path,
 * hence false.
 */
#include "inboxtypes.h"

#include "engine/engineservices.h"

#include <QFile>
#include <QQmlFile>

bool QmlInboxController::hasScreen(const QUrl& address)
{
    return QFile::exists(QQmlFile::urlToLocalFileOrQrc(address));
}
