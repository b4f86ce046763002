/*
 * Plays the desktop's notification daemon over D-Bus: Notify calls are recorded and announced
 * through notified(), and the test answers with invoke() and close(), whose signals travel back to
 * the app over the bus.
 */
#include "fakenotificationserver.h"

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

FakeNotificationServer::FakeNotificationServer(QDBusConnection connection, QStringList capabilities)
    : m_connection(std::move(connection)), m_capabilities(std::move(capabilities))
{
    // The object goes up before the name is claimed, so a client that sees the name appear can
    // already call it.
    m_registered = m_connection.registerObject(u"/org/freedesktop/Notifications"_s, this,
                                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
                   && m_connection.registerService(u"org.freedesktop.Notifications"_s);
}

FakeNotificationServer::~FakeNotificationServer()
{
    m_connection.unregisterService(u"org.freedesktop.Notifications"_s);
    m_connection.unregisterObject(u"/org/freedesktop/Notifications"_s);
}

uint FakeNotificationServer::Notify(const QString& appName, uint, const QString&, const QString& summary,
                                    const QString& body, const QStringList& actions, const QVariantMap&, int)
{
    m_received.append({appName, summary, body, actions});
    Q_EMIT notified();
    // replacesId is ignored, so a replacement gets a new id too. Ids count from 1: received()[0]
    // has id 1.
    return m_nextId++;
}

void FakeNotificationServer::CloseNotification(uint id)
{
    Q_EMIT NotificationClosed(id, 3);
}

void FakeNotificationServer::invoke(uint id, const QString& action)
{
    Q_EMIT ActionInvoked(id, action);
}

void FakeNotificationServer::close(uint id)
{
    // Reason 2 is a dismissal by the user; CloseNotification() reports 3, closed by a call.
    Q_EMIT NotificationClosed(id, 2);
}

} // namespace marovelle::fakes
