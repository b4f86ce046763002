#pragma once

#include "foundation/cancellation.h"
#include "pushplatform.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>

class QSettings;

namespace marovelle {

// The push platform of a desktop: notifications go to the desktop's notification service
// (org.freedesktop.Notifications on the given bus, normally the session bus), which tells back when one was
// opened. There is no remote push service here: registration yields no device token, so the service never
// learns of this device and nothing arrives from outside; that is no error.
//
// Permission: no system prompt exists, nor system settings for the app's notifications. The status is not
// determined until the user answered the primer or the notifications screen (the answer is kept in the
// preferences, "pushPermissionRequested"); afterwards it reads authorized while a notification service
// answers on the bus and denied when none does. The notifications screen turns them off (the answer kept as
// false: denied) and on again.
class DesktopNotifications final : public PushPlatform {
    Q_OBJECT

public:
    static QString serviceName() { return QStringLiteral("org.freedesktop.Notifications"); }
    static QString permissionKey() { return QStringLiteral("pushPermissionRequested"); }

    DesktopNotifications(QDBusConnection bus, QSettings& preferences, QString appName, QObject* parent = nullptr);
    ~DesktopNotifications() override;

    QCoro::Task<PushAuthorization> authorizationStatus() override;
    QCoro::Task<> requestAuthorization() override;
    void registerForRemoteNotifications() override;
    void present(const PushNotification& notification) override;
    QString unavailableReason() const override { return m_unavailable; }
    bool canTurnOff() const override { return true; }
    bool turnedOff() const override;
    void turnOff() override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& action);
    void onNotificationClosed(uint id, uint reason);

private:
    QCoro::Task<> show(PushNotification notification);
    // Sends a call to the notification service; its reply, or an error message when none answered.
    QCoro::Task<QDBusMessage> call(QString method, QVariantList arguments);

    QDBusConnection m_bus;
    QSettings& m_preferences;
    QString m_appName;
    CancelScope m_scope;
    QString m_unavailable;
    QHash<uint, QVariantMap> m_payloads; // of the notifications on screen, by the service's id
};

} // namespace marovelle
