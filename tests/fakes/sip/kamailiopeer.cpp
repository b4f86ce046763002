/*
 * Runs Kamailio as a child process and decides it is ready by talking SIP to it, since a started
 * process may not be listening yet. start leaves the reason for a failure in m_error, and stop or
 * the destructor ends whatever was started.
 */
#include "kamailiopeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QStandardPaths>
#include <QUdpSocket>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

KamailioPeer::~KamailioPeer()
{
    stop();
}

QString KamailioPeer::fakesFolder()
{
    return QStringLiteral(MAROVELLE_SIP_FAKES);
}

bool KamailioPeer::start()
{
    // Given explicit folders, the search skips PATH, which often lacks the sbin folders for
    // ordinary users.
    const QString program = QStandardPaths::findExecutable(u"kamailio"_s, {u"/usr/sbin"_s, u"/usr/bin"_s, u"/sbin"_s});
    if (program.isEmpty()) {
        m_error = u"kamailio is not installed (scripts/setup installs it)"_s;
        return false;
    }
    // Kamailio needs a runtime folder of its own even though it writes nothing there.
    m_runtime = std::make_unique<QTemporaryDir>();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // -DD keeps the main process in the foreground so that QProcess owns it, and -E sends its log
    // to standard error, which the merged channels make readable through log().
    m_process->start(program, {u"-f"_s, fakesFolder() + u"/kamailio.cfg"_s, u"-DD"_s, u"-E"_s, u"-Y"_s,
                               m_runtime->path(), u"-m"_s, u"64"_s, u"-M"_s, u"8"_s,
                               u"-A"_s, u"SIP_PORT=%1"_s.arg(sipPort), u"-A"_s, u"WS_PORT=%1"_s.arg(wsPort),
                               u"-A"_s, u"UAS_PORT=%1"_s.arg(uasPort)});
    if (!m_process->waitForStarted()) {
        m_error = u"kamailio did not start: "_s + m_process->errorString();
        return false;
    }
    if (!answersOptions()) {
        m_error = u"kamailio did not answer OPTIONS:\n"_s + QString::fromUtf8(log());
        return false;
    }
    return true;
}

// Polls with OPTIONS until the registrar answers 200, for at most 10 s; each try waits for the answer to the
// one before, so nothing sleeps.
bool KamailioPeer::answersOptions()
{
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::LocalHost, 0))
        return false;
    QElapsedTimer elapsed;
    elapsed.start();
    int attempt = 0;
    while (elapsed.elapsed() < 10000 && m_process->state() == QProcess::Running) {
        // Numbers the branch, tag and Call-ID, so the third try uses "ready-3" and is a new
        // transaction, not a retransmission of an earlier one.
        ++attempt;
        const QByteArray options =
            u"OPTIONS sip:127.0.0.1:%1 SIP/2.0\r\nVia: SIP/2.0/UDP 127.0.0.1:%2;branch=z9hG4bKready%3;rport\r\n"
            "From: <sip:ready@127.0.0.1>;tag=r%3\r\nTo: <sip:127.0.0.1:%1>\r\nCall-ID: ready-%3\r\nCSeq: 1 OPTIONS\r\n"
            "Max-Forwards: 70\r\nContent-Length: 0\r\n\r\n"_s.arg(sipPort).arg(socket.localPort()).arg(attempt).toUtf8();
        socket.writeDatagram(options, QHostAddress::LocalHost, sipPort);
        // An answer, or 50 ms of the process's own output, before the next try.
        if (socket.waitForReadyRead(50)) {
            while (socket.hasPendingDatagrams()) {
                if (socket.receiveDatagram().data().startsWith("SIP/2.0 200"))
                    return true;
            }
        }
        // Lets QProcess notice an exit, so the loop condition can end the wait early.
        QCoreApplication::processEvents();
    }
    return false;
}

void KamailioPeer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(15000)) {
            m_process->kill();
            m_process->waitForFinished();
        }
    }
    // The process goes before the folder it runs in.
    m_process.reset();
    m_runtime.reset();
}

QByteArray KamailioPeer::log() const
{
    // Reading drains the buffer: each call returns only output not read before, and nothing after
    // stop.
    return m_process ? m_process->readAll() : QByteArray();
}

} // namespace marovelle::fakes
