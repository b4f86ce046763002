#include "loopbackreceiver.h"

#include "loopbackrequest.h"

#include "foundation/cancellation.h"
#include "foundation/clock.h"

#include <QPointer>
#include <QTcpSocket>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

const QByteArray donePage = u"<!doctype html><html lang=\"vi\"><meta charset=\"utf-8\"><title>Marovelle</title>"
                            "<p>Marovelle đã nhận kết quả đăng nhập. Bạn có thể đóng trang này.</p></html>"_s.toUtf8();
const QByteArray waitingPage = u"<!doctype html><html lang=\"vi\"><meta charset=\"utf-8\"><title>Marovelle</title>"
                               "<p>Không có yêu cầu đăng nhập nào đang chờ.</p></html>"_s.toUtf8();

} // namespace

struct LoopbackReceiver::Connection {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    bool answered = false;
    // Ends the connection when its request is not complete in time; gone once it is answered.
    std::unique_ptr<CancelScope> deadline = std::make_unique<CancelScope>();
};

LoopbackReceiver::LoopbackReceiver(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackReceiver::onNewConnection);
}

LoopbackReceiver::~LoopbackReceiver()
{
    close();
}

bool LoopbackReceiver::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void LoopbackReceiver::close()
{
    m_server.close();
    while (!m_connections.isEmpty())
        drop(m_connections.first());
}

QUrl LoopbackReceiver::redirectURI() const
{
    QUrl url;
    url.setScheme(u"http"_s);
    url.setHost(u"127.0.0.1"_s);
    url.setPort(m_server.serverPort());
    url.setPath(u"/callback"_s);
    return url;
}

void LoopbackReceiver::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        makeRoom();
        auto* connection = new Connection;
        connection->socket = socket;
        m_connections.append(connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, connection] { onReadyRead(connection); });
        connect(socket, &QTcpSocket::disconnected, this, [this, connection] { drop(connection); });
        connection->deadline->launch([this, connection]() -> QCoro::Task<> {
            co_await m_clock.sleep(requestDeadline);
            drop(connection);
        });
    }
}

void LoopbackReceiver::makeRoom()
{
    qsizetype waiting = std::count_if(m_connections.cbegin(), m_connections.cend(),
                                      [](const Connection* c) { return !c->answered; });
    while (waiting >= maxWaitingConnections) {
        const auto oldest = std::find_if(m_connections.cbegin(), m_connections.cend(),
                                         [](const Connection* c) { return !c->answered; });
        drop(*oldest);
        --waiting;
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
}

void LoopbackReceiver::onReadyRead(Connection* connection)
{
    if (!connection->socket)
        return;
    connection->buffer += connection->socket->readAll();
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
