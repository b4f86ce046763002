#include "inboxtypes.h"

#include "engine/engineservices.h"

#include <QFile>
#include <QQmlFile>

void QmlInboxController::classBegin()
{
    if (const EngineServices* services = EngineServices::of(this))
        setServices(services->mainView);
}

bool QmlInboxController::hasScreen(const QUrl& address)
{
    return QFile::exists(QQmlFile::urlToLocalFileOrQrc(address));
}
