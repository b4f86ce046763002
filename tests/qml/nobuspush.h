#pragma once

#include "foundation/clock.h"
#include "push/desktopnotifications.h"
#include "push/platformpushcoordinator.h"

#include <QDBusConnection>
#include <QSettings>

// Notifications and the push coordinator as the app has them when it starts without a session bus: nothing
// reaches a desktop, and the coordinator keeps its choices in a preferences file of the test's own.
struct NoBusPush {
    explicit NoBusPush(const QString& preferencesFile)
        : preferences(preferencesFile, QSettings::IniFormat),
          notifications(QDBusConnection(QStringLiteral("marovelle-test-no-bus")), preferences, QStringLiteral("Marovelle")),
          coordinator(notifications, preferences, marovelle::Clock::system())
    {
    }
    NoBusPush(const NoBusPush&) = delete;
    NoBusPush& operator=(const NoBusPush&) = delete;

    QSettings preferences;
    marovelle::DesktopNotifications notifications;
    marovelle::PlatformPushCoordinator coordinator;
};
