#pragma once

#include "siptransport.h"

#include <QObject>
#include <QUrl>

class QWebSocket;

namespace marovelle {

// SIP over a WebSocket (RFC 7118): one SIP message per text frame, the subprotocol "sip" asked for and required
// in the answer. Only wss://, or ws:// to this machine (the account's digest exchange and every dialled number
// would otherwise cross the network in clear).
class WebSocketSipTransport final : public QObject, public SipTransport {
    Q_OBJECT
public:
    // The largest frame or message taken from the PBX. An INVITE with its SDP and ICE candidates takes a few
    // kilobytes; without a limit the socket would buffer whatever a hostile far end sends. A larger one ends
    // the connection with the error "message too large".
    static constexpr quint64 maxIncomingBytes = 256 * 1024;

    explicit WebSocketSipTransport(QUrl url, QObject* parent = nullptr);
    ~WebSocketSipTransport() override;

    static bool isAllowed(const QUrl& url);

    QCoro::Task<> connect() override;
    QCoro::Task<> send(QString text) override;
    void close() override;
    void setHandlers(OnText onText, OnClose onClose) override;

private:
    void watch(QWebSocket* socket);

    QUrl m_url;
    QWebSocket* m_socket = nullptr;
    OnText m_onText;
    OnClose m_onClose;
};

} // namespace marovelle
