#include "fakeprinter.h"

#include <QTcpSocket>

namespace marovelle::fakes {

namespace {

// What a talking printer keeps sending: automatic status back ("paper present, no error") over and over, one
// block shared by every write, so that the fake's own side costs no memory either.
const QByteArray& chatter()
{
    static const QByteArray block = QByteArray("\x14\x00\x00\x0f", 4).repeated(16 * 1024);
    return block;
}

} // namespace

FakePrinter::FakePrinter(Mode mode, qint64 dropAfter, QObject* parent)
    : QObject(parent), m_mode(mode), m_dropAfter(dropAfter)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakePrinter::onNewConnection);
    m_server.listen(QHostAddress::LocalHost, 0);
}

FakePrinter::~FakePrinter() = default;

bool FakePrinter::listen(quint16 port)
{
    m_server.close();
    return m_server.listen(QHostAddress::LocalHost, port);
}

qint64 FakePrinter::bytesReceived() const
{
    qint64 total = 0;
    for (const Connection& c : m_connections)
        total += c.bytes.size();
    return total;
}

quint16 FakePrinter::refusedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

void FakePrinter::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        const int index = int(m_connections.size());
        m_connections.append(Connection{});
        m_sockets.append(socket);
        // A never-reading printer keeps Qt from draining the kernel's buffer into its own.
        if (m_mode == Mode::NeverRead)
            socket->setReadBufferSize(1);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] {
            if (m_mode != Mode::NeverRead)
                readFrom(socket, index);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, index] {
            if (m_mode != Mode::NeverRead)
                readFrom(socket, index);
            m_connections[index].closed = true;
            m_sockets[index] = nullptr;
            socket->deleteLater();
            Q_EMIT closed();
        });
        if (m_mode == Mode::TalksBack) {
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket](qint64 written) {
                m_sentBack += written;
                talk(socket);
            });
            talk(socket);
        }
        Q_EMIT accepted();
        if (m_mode != Mode::NeverRead)
            readFrom(socket, index);
    }
}

void FakePrinter::talk(QTcpSocket* socket)
{
    // The next block goes out as soon as the last one left: as fast as the peer's side takes it.
    if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() == 0)
        socket->write(chatter());
}

void FakePrinter::startReading()
{
    m_mode = Mode::ReadAll;
    for (int index = 0; index < m_sockets.size(); ++index) {
        if (QTcpSocket* socket = m_sockets[index]) {
            socket->setReadBufferSize(0);
            readFrom(socket, index);
        }
    }
}

void FakePrinter::readFrom(QTcpSocket* socket, int index)
{
    Connection& connection = m_connections[index];
    if (connection.closed || !socket->isOpen())
        return;
    QByteArray chunk = socket->readAll();
    if (chunk.isEmpty())
        return;
    const bool drop = m_mode == Mode::DropAfter && connection.bytes.size() + chunk.size() >= m_dropAfter;
    if (drop)
        chunk.truncate(m_dropAfter - connection.bytes.size());
    connection.bytes += chunk;
    Q_EMIT received();
    if (drop)
        socket->abort(); // emits disconnected, which records the close
}

} // namespace marovelle::fakes
