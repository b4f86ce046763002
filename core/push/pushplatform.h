#pragma once

#include "pushcoordinator.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace marovelle {

// One notification to show: its texts and the payload that comes back when the user opens it.
struct PushNotification {
    QString title;
    QString body;
    QVariantMap payload;
    bool operator==(const PushNotification&) const = default;
};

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

Q_SIGNALS:
    void tokenReceived(const QByteArray& token);
    void registrationFailed(const QString& message);
    // The user opened a notification; its payload.
    void activated(const QVariantMap& payload);
};

} // namespace marovelle
