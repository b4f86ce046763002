/*
 * Carries text messages over a QWebSocket that is created anew for each connect(). While the
 * socket opens, temporary slots wait for the outcome; after the subprotocol check, watch()
 * installs the lasting ones that feed the handlers. m_socket names the current connection, and
 * code that resumes or is called for another socket compares against it and stands back. close()
 * clears it first, which keeps a deliberate close silent.
 */
#include "websocketsiptransport.h"

#include "foundation/cancellation.h"
#include "foundation/loopbackhost.h"

#include <QPointer>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>

using namespace Qt::StringLiterals;

namespace marovelle {

WebSocketSipTransport::WebSocketSipTransport(QUrl url, QObject* parent) : QObject(parent), m_url(std::move(url)) {}

WebSocketSipTransport::~WebSocketSipTransport()
{
    // The socket is a child and would be destroyed only after m_onClose is gone; close() cuts its
    // slots to this object while they are still valid.
    close();
}

bool WebSocketSipTransport::isAllowed(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == "wss"_L1 || (scheme == "ws"_L1 && isLoopbackHost(url.host()));
}

void WebSocketSipTransport::setHandlers(OnText onText, OnClose onClose)
{
    m_onText = std::move(onText);
    m_onClose = std::move(onClose);
}

QCoro::Task<> WebSocketSipTransport::connect()
{
    if (!isAllowed(m_url))
        throw MessageError(u"Địa chỉ tổng đài không hợp lệ (chỉ wss://)"_s);
    close();
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingFrameSize(maxIncomingBytes);
    socket->setMaxAllowedIncomingMessageSize(maxIncomingBytes);
    m_socket = socket;
    QPointer<QWebSocket> guard(socket);
    // Shared with the slots below, which fill it in before they wake the coroutine. Empty means
    // that the socket opened.
    auto failure = std::make_shared<std::optional<QString>>();
    const QUrl url = m_url;
    Suspension opened(
        [socket, failure, url](Suspension::Completion done) {
            QObject::connect(socket, &QWebSocket::connected, socket, [done] { done(); });
            QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket,
                             [socket, failure, done](QAbstractSocket::SocketError) {
                                 // The first reason wins: an error is often followed by
                                 // disconnected, whose general text would otherwise hide it.
                                 if (!*failure)
                                     *failure = socket->errorString();
                                 done();
                             });
            QObject::connect(socket, &QWebSocket::disconnected, socket, [failure, done] {
                if (!*failure)
                    *failure = u"closed while opening"_s;
                done();
            });
            QWebSocketHandshakeOptions options;
            options.setSubprotocols({u"sip"_s});
            socket->open(url, options);
        },
        [guard] {
            // The socket may be deleted before the cancellation comes, hence the guarded pointer.
            if (guard)
                guard->abort();
        });
    co_await opened;
    // During the wait close() or another connect() may have taken over. This must be checked
    // before the socket is touched, since it may no longer exist.
    if (!guard || m_socket != socket)
        throw MessageError(u"kết nối đã bị thay thế"_s);
    if (!*failure && socket->subprotocol() != "sip"_L1)
        *failure = u"the server did not accept the subprotocol sip"_s;
    // Removes the temporary slots, whose receiver is the socket itself, before the lasting ones
    // are added.
    socket->disconnect(socket);
    if (*failure) {
        m_socket = nullptr;
        // Deleted later, because this code may be running inside one of the socket's own signals.
        socket->deleteLater();
        throw MessageError(**failure);
    }
    watch(socket);
}

void WebSocketSipTransport::watch(QWebSocket* socket)
{
    QObject::connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        if (m_onText)
            m_onText(text);
    });
    QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        if (m_socket != socket)
            return;
        // Cleared before the callback, so that a handler which calls connect() at once starts from
        // a closed state.
        m_socket = nullptr;
        socket->deleteLater();
        std::optional<QString> error;
        // The specific reason comes first, then a socket error, then an unusual close code: 1001
        // without a socket error gives "closed with code 1001". A normal close reports no error.
        if (socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
            error = u"message too large"_s;
        else if (socket->error() != QAbstractSocket::UnknownSocketError)
            error = socket->errorString();
        else if (socket->closeCode() != QWebSocketProtocol::CloseCodeNormal)
            error = u"closed with code %1"_s.arg(int(socket->closeCode()));
        if (m_onClose)
            m_onClose(error);
    });
}

QCoro::Task<> WebSocketSipTransport::send(QString text)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        throw MessageError(u"WebSocket chưa mở"_s);
    // The result is a byte count, so 0 is a failure only when there was something to send.
    if (m_socket->sendTextMessage(text) <= 0 && !text.isEmpty())
        throw MessageError(u"WebSocket không gửi được"_s);
    co_return;
}

void WebSocketSipTransport::close()
{
    QWebSocket* socket = std::exchange(m_socket, nullptr);
    if (!socket)
        return;
    // Cuts only the slots that watch() made. Those of a connect() still waiting have the socket as
    // receiver and stay, so that it can wake and find itself replaced.
    socket->disconnect(this);
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    // Let the closing handshake finish; a peer that never answers it does not keep the socket for long.
    QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    // The socket is the timer's context, so the timer lapses if the socket is deleted sooner.
    QTimer::singleShot(std::chrono::seconds(5), socket, &QObject::deleteLater);
    socket->close();
}

} // namespace marovelle
