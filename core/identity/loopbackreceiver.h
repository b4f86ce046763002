#pragma once

#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <functional>

namespace marovelle {

class Clock;

// The redirect target of a browser sign-in: a one-page HTTP listener on 127.0.0.1 (an ephemeral port) that
// takes the parameters of a GET query or of a form POST to its callback path. Any local program can reach it,
// so the acceptor decides (by the state parameter) whether a request is the awaited one; others are answered
// and ignored. Requests are small: anything larger than 64 KiB is dropped. Another local program could also
// hold connections open without ever asking anything, until the process runs out of sockets and the browser's
// redirect finds no room: a connection gets a few seconds to send its whole request, and only a few wait at
// once (a new one drops the oldest that is still incomplete).
class LoopbackReceiver : public QObject {
    Q_OBJECT
public:
    using Acceptor = std::function<bool(const QMap<QString, QString>& parameters)>;

    static constexpr std::chrono::seconds requestDeadline{5};
    static constexpr int maxWaitingConnections = 8;

    // `clock` times the request deadline.
    explicit LoopbackReceiver(Clock& clock, QObject* parent = nullptr);
    ~LoopbackReceiver() override;

    bool listen();
    void close();
    // http://127.0.0.1:<port>/callback
    QUrl redirectURI() const;
    void setAcceptor(Acceptor acceptor) { m_acceptor = std::move(acceptor); }

private:
    struct Connection;
    void onNewConnection();
    void onReadyRead(Connection* connection);
    void answer(Connection* connection, int status, const QByteArray& html);
    void drop(Connection* connection);
    void makeRoom();

    Clock& m_clock;
    QTcpServer m_server;
    Acceptor m_acceptor;
    QList<Connection*> m_connections;
};

} // namespace marovelle
