#include "desktopmicrophoneaccess.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSettings>

DesktopMicrophoneAccess::Permission DesktopMicrophoneAccess::permission()
{
    if (!m_preferences.value(QLatin1StringView(allowedKey)).toBool())
        return Permission::Undetermined;
    return QMediaDevices::audioInputs().isEmpty() ? Permission::Missing : Permission::Granted;
}

QCoro::Task<bool> DesktopMicrophoneAccess::request()
{
    m_preferences.setValue(QLatin1StringView(allowedKey), true);
    co_return permission() == Permission::Granted;
}
