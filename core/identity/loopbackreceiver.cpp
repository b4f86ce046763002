#include "loopbackreceiver.h"

#include "loopbackrequest.h"

#include "foundation/cancellation.h"
#include "foundation/clock.h"

#include <QPointer>
#include <QTcpSocket>

#include <algorithm>

#include <sys/ioctl.h>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

const QByteArray donePage = u"<!doctype html><html lang=\"vi\"><meta charset=\"utf-8\"><title>Marovelle</title>"
                            "<p>Marovelle đã nhận kết quả đăng nhập. Bạn có thể đóng trang này.</p></html>"_s.toUtf8();
const QByteArray waitingPage = u"<!doctype html><html lang=\"vi\"><meta charset=\"utf-8\"><title>Marovelle</title>"
                               "<p>Không có yêu cầu đăng nhập nào đang chờ.</p></html>"_s.toUtf8();

// Whether the peer has sent anything, read or not: Qt only reads a socket when the event loop comes round to
// it, and a connect flood can bring in more connections before it does; the system knows at once.
bool hasSent(const QTcpSocket& socket)
{
    if (socket.bytesAvailable() > 0)
        return true;
    int waiting = 0;
    const qintptr descriptor = socket.socketDescriptor();
    return descriptor >= 0 && ::ioctl(int(descriptor), FIONREAD, &waiting) == 0 && waiting > 0;
}

// A connection's socket takes in at most a request's worth (and one byte to tell it is too large) before it is
// read: one still waiting to be admitted is read by nobody, and would keep whatever its peer pours into it.
class BoundedServer final : public QTcpServer {
protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setReadBufferSize(LoopbackRequest::maximumBytes + 1);
        addPendingConnection(socket);
    }
};

} // namespace

struct LoopbackReceiver::Connection {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    bool spoken = false; // the peer sent something: never ended to make room
    bool answered = false;
    // Ends the connection when its request is not complete in time; gone once it is answered.
    std::unique_ptr<CancelScope> deadline = std::make_unique<CancelScope>();
};

LoopbackReceiver::LoopbackReceiver(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_server(std::make_unique<BoundedServer>())
{
    // The server stops taking connections while this many wait to be admitted: the next ones stay in the
    // system's queue until the next turn of the event loop, so a flood cannot hold the loop in accepting.
    m_server->setMaxPendingConnections(acceptBatch);
    m_server->setListenBacklogSize(listenBacklog);
    connect(m_server.get(), &QTcpServer::newConnection, this, &LoopbackReceiver::scheduleAdmission);
}

LoopbackReceiver::~LoopbackReceiver()
{
    close();
}

bool LoopbackReceiver::listen()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

void LoopbackReceiver::close()
{
    m_server->close();
    while (!m_connections.isEmpty())
        drop(m_connections.first());
}

QUrl LoopbackReceiver::redirectURI() const
{
    QUrl url;
    url.setScheme(u"http"_s);
    url.setHost(u"127.0.0.1"_s);
    url.setPort(m_server->serverPort());
    url.setPath(u"/callback"_s);
    return url;
}

void LoopbackReceiver::scheduleAdmission()
{
    if (m_admissionPosted)
        return;
    m_admissionPosted = true;
    QMetaObject::invokeMethod(this, &LoopbackReceiver::admit, Qt::QueuedConnection);
}

void LoopbackReceiver::admit()
{
    m_admissionPosted = false;
    while (m_server->hasPendingConnections() && reading() < maxReadingConnections) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        if (socket->state() != QAbstractSocket::ConnectedState) {
            socket->deleteLater();
            continue;
        }
        auto* connection = new Connection;
        connection->socket = socket;
        connection->spoken = hasSent(*socket);
        if (!connection->spoken)
            makeRoomForSilent();
        m_connections.append(connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, connection] { onReadyRead(connection); });
        connect(socket, &QTcpSocket::disconnected, this, [this, connection] { drop(connection); });
        connection->deadline->launch([this, connection]() -> QCoro::Task<> {
            co_await m_clock.sleep(requestDeadline);
            drop(connection);
        });
        // What arrived while it waited to be admitted was read without anyone listening.
        if (socket->bytesAvailable() > 0)
            onReadyRead(connection);
    }
}

qsizetype LoopbackReceiver::reading() const
{
    return std::count_if(m_connections.cbegin(), m_connections.cend(),
                         [](const Connection* c) { return c->spoken && !c->answered; });
}

void LoopbackReceiver::makeRoomForSilent()
{
    qsizetype silent = std::count_if(m_connections.cbegin(), m_connections.cend(),
                                     [](const Connection* c) { return !c->spoken; });
    for (qsizetype i = 0; i < m_connections.size() && silent >= maxSilentConnections;) {
        Connection* connection = m_connections.at(i);
        if (connection->spoken) {
            ++i;
            continue;
        }
        --silent;
        // Its request may have come in since it was last looked at.
        if (connection->socket && hasSent(*connection->socket)) {
            connection->spoken = true;
            ++i;
            continue;
        }
        drop(connection);
    }
}

void LoopbackReceiver::drop(Connection* connection)
{
    if (!m_connections.removeOne(connection))
        return;
    if (QTcpSocket* socket = connection->socket) {
        socket->disconnect(this);
        if (connection->answered && socket->state() != QAbstractSocket::UnconnectedState) {
            // Already closing with the page on its way out, which an abort would cut off: the browser would
            // show a broken connection instead (and send the request again to a listener that is gone). It
            // leaves the server, which goes with the attempt, and goes itself once the page is out.
            socket->setParent(nullptr);
            connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        } else {
            socket->abort();
            socket->deleteLater();
        }
    }
    // May run inside the deadline's own work, which touches nothing after this.
    delete connection;
    // A connection fewer being read may let the queue move on.
    if (m_server->hasPendingConnections())
        scheduleAdmission();
}

void LoopbackReceiver::onReadyRead(Connection* connection)
{
    if (!connection->socket)
        return;
    connection->buffer += connection->socket->readAll();
    if (connection->buffer.isEmpty())
        return;
    connection->spoken = true;
    const LoopbackRequest request = LoopbackRequest::parse(connection->buffer);
    switch (request.state) {
    case LoopbackRequest::State::Incomplete:
        return;
    case LoopbackRequest::State::TooLarge:
        drop(connection);
        return;
    case LoopbackRequest::State::Malformed:
        answer(connection, 400, waitingPage);
        return;
    case LoopbackRequest::State::NotCallback:
        answer(connection, 404, waitingPage);
        return;
    case LoopbackRequest::State::Complete:
        break;
    }
    const bool accepted = m_acceptor && m_acceptor(request.parameters);
    answer(connection, accepted ? 200 : 400, accepted ? donePage : waitingPage);
}

void LoopbackReceiver::answer(Connection* connection, int status, const QByteArray& html)
{
    QTcpSocket* socket = connection->socket;
    if (!socket)
        return;
    connection->answered = true;
    connection->deadline.reset();
    if (m_server->hasPendingConnections())
        scheduleAdmission();
    const QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Bad Request";
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    response += "Content-Type: text/html; charset=utf-8\r\n";
    response += "Content-Length: " + QByteArray::number(html.size()) + "\r\n";
    response += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    response += html;
    socket->write(response);
    socket->disconnectFromHost();
}

} // namespace marovelle
