#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace marovelle {

// The connection of the user agent to the PBX: one whole SIP message per WebSocket text frame. The host
// supplies it (WebSocketSipTransport, or a test's in-memory one).
class SipTransport {
public:
    using OnText = std::function<void(const QString& text)>;
    // The connection ended, with the error's text or none.
    using OnClose = std::function<void(const std::optional<QString>& error)>;

    virtual ~SipTransport() = default;
    // Opens the connection; throws when it cannot. An open connection is closed first.
    virtual QCoro::Task<> connect() = 0;
    // Sends one message; throws when it was not sent.
    virtual QCoro::Task<> send(QString text) = 0;
    // Closes the connection. A connection closed this way is not reported through onClose.
    virtual void close() = 0;
    // The callbacks stay until replaced; they may come on any thread.
    virtual void setHandlers(OnText onText, OnClose onClose) = 0;
};

} // namespace marovelle
