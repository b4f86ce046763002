#include "loopbackreceiver.h"

#include <QPointer>
#include <QTcpSocket>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

constexpr qsizetype maximumRequestBytes = 64 * 1024;

QMap<QString, QString> formParameters(QByteArray encoded)
{
    // application/x-www-form-urlencoded: "+" is a space.
    encoded.replace('+', "%20");
    QMap<QString, QString> parameters;
    const QUrlQuery query(QString::fromUtf8(encoded));
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded))
        parameters.insert(name, value);
    return parameters;
}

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
    if (connection->buffer.size() > maximumRequestBytes) {
        connection->socket->abort();
        return;
    }
    const qsizetype headerEnd = connection->buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = connection->buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() < 3) {
        answer(connection, 400, waitingPage);
        return;
    }
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
            contentLength = line.mid(colon + 1).trimmed().toLongLong();
    }
    if (contentLength < 0 || contentLength > maximumRequestBytes) {
        connection->socket->abort();
        return;
    }
    const QByteArray body = connection->buffer.mid(headerEnd + 4);
    if (body.size() < contentLength)
        return; // the rest of the form is still on its way

    const QByteArray method = requestLine.at(0);
    const QByteArray target = requestLine.at(1);
    const qsizetype question = target.indexOf('?');
    const QByteArray path = question < 0 ? target : target.left(question);
    if (path != "/callback" || (method != "GET" && method != "POST")) {
        answer(connection, 404, waitingPage);
        return;
    }
    QMap<QString, QString> parameters = question < 0 ? QMap<QString, QString>() : formParameters(target.mid(question + 1));
    if (method == "POST") {
        const QMap<QString, QString> form = formParameters(body.left(contentLength));
        for (auto it = form.constBegin(); it != form.constEnd(); ++it)
            parameters.insert(it.key(), it.value());
    }
    const bool accepted = m_acceptor && m_acceptor(parameters);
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
