#include "loopbackreceiver.h"

#include "loopbackrequest.h"

#include <QPointer>
#include <QTcpSocket>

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
};

LoopbackReceiver::LoopbackReceiver(QObject* parent) : QObject(parent)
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
    for (Connection* connection : std::exchange(m_connections, {})) {
        if (connection->socket)
            connection->socket->deleteLater();
        delete connection;
    }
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
        auto* connection = new Connection{socket, {}};
        m_connections.append(connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, connection] { onReadyRead(connection); });
        connect(socket, &QTcpSocket::disconnected, this, [this, connection] {
            if (m_connections.removeOne(connection)) {
                if (connection->socket)
                    connection->socket->deleteLater();
                delete connection;
            }
        });
    }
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
        connection->socket->abort();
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
