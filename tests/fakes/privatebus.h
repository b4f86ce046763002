#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace marovelle::fakes {

// A D-Bus session bus of the test's own (dbus-daemon --session with a configuration under a temporary
// folder), so that nothing a test does reaches the machine's own session bus, where a developer's desktop
// would show real notifications. Nothing on it starts by activation. The daemon dies with the test.
class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the bus runs, else why it could not start.
    QString start();
    const QString& address() const { return m_address; }
    // A new connection to the bus under its own name; closed with the bus.
    QDBusConnection connect(const QString& name);

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

} // namespace marovelle::fakes
