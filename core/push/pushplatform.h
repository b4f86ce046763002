#pragma once

#include "pushcoordinator.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

namespace marovelle {

// What the platform does for push notifications: the permission state and its request, remote registration,
// showing a notification, and telling when one was opened. The coordinator is the only caller; the desktop
// build implements it over the desktop notification service, tests with a scripted stand-in.
class PushPlatform : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Read afresh on every call.
    virtual QCoro::Task<PushAuthorization> authorizationStatus() = 0;
    // Asks the user for permission to show notifications; may throw.
    virtual QCoro::Task<> requestAuthorization() = 0;
    // The outcome arrives later through tokenReceived or registrationFailed (or never).
    virtual void registerForRemoteNotifications() = 0;
    virtual void present(const PushNotification& notification) = 0;
    // Why notifications cannot be shown here, in words for the user; empty when nothing is known against
    // them. Read after authorizationStatus(), which finds it out.
    virtual QString unavailableReason() const { return {}; }
    // A platform without settings of its own for the app's notifications lets the user turn them off in the
    // app: denied from then on, until requestAuthorization() turns them on again. Elsewhere the system's
    // settings do it, and these stay as they are.
    virtual bool canTurnOff() const { return false; }
    virtual bool turnedOff() const { return false; }
    virtual void turnOff() {}

Q_SIGNALS:
    void tokenReceived(const QByteArray& token);
    void registrationFailed(const QString& message);
    // The user opened a notification; its payload.
    void activated(const QVariantMap& payload);
};

} // namespace marovelle
