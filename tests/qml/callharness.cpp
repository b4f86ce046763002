#include "callharness.h"

#include "engine/engineservices.h"
#include "fakes/demo/democalls.h"

#include <QFile>

CallHarness::CallHarness(QQmlEngine* engine)
{
    EngineServices::of(engine).callRequester = this;
}

void CallHarness::requestCall(const QString& phone, const QString& name)
{
    m_requests.append(phone + u'|' + name);
    Q_EMIT requestsChanged();
}

QUrl CallHarness::recordingFile(double seconds)
{
    const QString path = m_folder.filePath(QStringLiteral("recording.wav"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(marovelle::fakes::DemoCalls::recording(seconds)) < 0)
        return {};
    return QUrl::fromLocalFile(path);
}
