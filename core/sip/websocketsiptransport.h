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
