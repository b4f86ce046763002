/*
 * Launches a dbus-daemon on a socket in a temporary folder and hands out named connections to it.
 * start must succeed before connect, which uses the address the daemon printed. The destructor
 * closes the connections, then ends the daemon.
 */
#include "privatebus.h"

#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

QString PrivateBus::start()
{
    if (!m_folder.isValid())
        return u"no temporary folder"_s;
    const QString daemon = QStandardPaths::findExecutable(u"dbus-daemon"_s);
    if (daemon.isEmpty())
        return u"dbus-daemon is not installed (scripts/setup installs it)"_s;

    // No service folders: nothing on this bus starts by activation, least of all the user's own daemons.
    QFile config(m_folder.filePath(u"bus.conf"_s));
    if (!config.open(QIODevice::WriteOnly))
        return u"cannot write the bus configuration"_s;
    config.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)" + m_folder.path().toUtf8() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
    config.close();

    // Runs in the child before the daemon's program is loaded: the kernel kills the daemon when
    // its parent dies, even if a crash skips the destructor.
    m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // Without --nofork the daemon would detach and QProcess would lose track of it. The address is
    // printed to standard output, which is read below.
    m_daemon.start(daemon, {u"--config-file="_s + config.fileName(), u"--nofork"_s, u"--print-address=1"_s});
    if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead())
        return u"dbus-daemon did not start: "_s + m_daemon.errorString();
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    return m_address.isEmpty() ? u"dbus-daemon printed no address"_s : QString();
}

QDBusConnection PrivateBus::connect(const QString& name)
{
    // Remembered because Qt keeps connections by name until they are disconnected.
    m_connections.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

PrivateBus::~PrivateBus()
{
    for (const QString& name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished())
            m_daemon.kill();
        // After a kill this waits for the process to be gone.
        m_daemon.waitForFinished();
    }
}

} // namespace marovelle::fakes
