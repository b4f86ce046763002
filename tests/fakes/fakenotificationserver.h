#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace marovelle::fakes {

// One Notify call as the server received it.
struct ReceivedNotification {
    QString appName;
    QString summary;
    QString body;
    QStringList actions;
};

// A desktop notification service for tests: owns org.freedesktop.Notifications on the connection it is
// given (a private bus's), records every Notify, and lets the test play the user clicking a notification.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit FakeNotificationServer(QDBusConnection connection, QStringList capabilities = {QStringLiteral("actions"), QStringLiteral("body")});
    ~FakeNotificationServer() override;

    // Whether it owns the service name.
    bool registered() const { return m_registered; }
    const QList<ReceivedNotification>& received() const { return m_received; }
    // The user clicks the notification (action "default") or one of its actions.
    void invoke(uint id, const QString& action = QStringLiteral("default"));
    // The notification goes away (as after a click).
    void close(uint id);

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    QStringList GetCapabilities() const { return m_capabilities; }
    void CloseNotification(uint id);

Q_SIGNALS:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);
    // A Notify call arrived (also sent on the bus, where nobody listens for it).
    void notified();

private:
    QDBusConnection m_connection;
    QStringList m_capabilities;
    QList<ReceivedNotification> m_received;
    uint m_nextId = 1;
    bool m_registered = false;
};

} // namespace marovelle::fakes
