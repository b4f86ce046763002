#include "sippprocess.h"

#include "kamailiopeer.h"

#include <QEventLoop>
#include <QTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

// True once something (sipp) holds the UDP port, read from the kernel's table of this network namespace. A probe
// socket would hold the port itself for a moment, and sipp binding it just then gives up at once.
bool portTaken(quint16 port)
{
    QFile table(u"/proc/self/net/udp"_s);
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // "  sl  local_address rem_address ...": the local address as hex "IP:PORT".
    const QByteArray suffix = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    const QList<QByteArray> lines = table.readAll().split('\n');
    return std::any_of(lines.cbegin() + 1, lines.cend(), [&suffix](const QByteArray& line) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        return fields.size() > 1 && fields[1].endsWith(suffix);
    });
}

} // namespace

SippProcess::~SippProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool SippProcess::startCallee(const QString& scenario)
{
    if (!run({u"-sf"_s, KamailioPeer::fakesFolder() + u'/' + scenario, u"-p"_s, QString::number(KamailioPeer::uasPort)}))
        return false;
    // The callee is ready once its port is bound.
    QElapsedTimer elapsed;
    elapsed.start();
    while (!portTaken(KamailioPeer::uasPort)) {
        if (m_process.state() != QProcess::Running || elapsed.elapsed() > 10000)
            return false;
        m_process.waitForReadyRead(10);
    }
    return true;
}

bool SippProcess::startCaller(const QString& scenario, const QString& service)
{
    return run({u"-sf"_s, KamailioPeer::fakesFolder() + u'/' + scenario, u"-s"_s, service, u"-p"_s, u"15080"_s,
                u"127.0.0.1:%1"_s.arg(KamailioPeer::sipPort)});
}

bool SippProcess::run(const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(u"sipp"_s);
    if (program.isEmpty() || !m_folder.isValid())
        return false;
    // sipp writes its logs into the working folder: a temporary one.
    m_process.setWorkingDirectory(m_folder.path());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program, arguments + QStringList{u"-i"_s, u"127.0.0.1"_s, u"-m"_s, u"1"_s, u"-nostdin"_s,
                                                      u"-timeout"_s, u"20s"_s, u"-timeout_error"_s, u"-trace_err"_s});
    return m_process.waitForStarted();
}

bool SippProcess::passed()
{
    // The agent under test answers sipp from this thread's event loop: keep it running while sipp plays.
    if (m_process.state() != QProcess::NotRunning) {
        QEventLoop loop;
        QObject::connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit); // sipp gives up after 20 s itself
        loop.exec();
    }
    m_output = QString::fromUtf8(m_process.readAll()).right(4000);
    for (const QString& name : QDir(m_folder.path()).entryList({u"*errors.log"_s})) {
        QFile file(m_folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            m_output += QString::fromUtf8(file.readAll());
    }
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

} // namespace marovelle::fakes
