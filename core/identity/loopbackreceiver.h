#pragma once

#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace marovelle {

class Clock;

// The redirect target of a browser sign-in: a one-page HTTP listener on 127.0.0.1 (an ephemeral port) that
// takes the parameters of a GET query or of a form POST to its callback path. Any local program can reach it,
// so the acceptor decides (by the state parameter) whether a request is the awaited one; others are answered
// and ignored. Requests are small: anything larger than 64 KiB is dropped (no socket takes in more than that
// before it is read), and a connection gets a few seconds to send its whole request.
//
// Another local program could also open connections without ever asking anything, as fast as it can, to crowd
// out the browser's redirect or run the process out of sockets. So connections are taken a few per turn of the
// event loop (the rest wait in the system's queue, where what the browser sends lands all the same), at most a
// few that have sent nothing are held (a new one ends the oldest of them), and one that has sent anything is
// never ended to make room: it is read to its end, within the size limit and its deadline. Whether a
// connection has sent something is asked of the system, not only of what was read so far, so a redirect still
// unread when the next connections come in is kept. A few dozen are read at once; more wait in the queue.
class LoopbackReceiver : public QObject {
    Q_OBJECT
public:
    using Acceptor = std::function<bool(const QMap<QString, QString>& parameters)>;

    static constexpr std::chrono::seconds requestDeadline{5};
    // Held connections that have sent nothing; at most half of them are taken in one turn, so each gets at
    // least one more turn to speak before a newer one can end it.
    static constexpr int maxSilentConnections = 16;
    static constexpr int acceptBatch = maxSilentConnections / 2;
    // Connections that have sent something and are still being read.
    static constexpr int maxReadingConnections = 32;
    // The system's queue of connections not taken yet.
    static constexpr int listenBacklog = 1024;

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
    void scheduleAdmission();
    void admit();
    void onReadyRead(Connection* connection);
    void answer(Connection* connection, int status, const QByteArray& html);
    void drop(Connection* connection);
    void makeRoomForSilent();
    qsizetype reading() const;

    Clock& m_clock;
    std::unique_ptr<QTcpServer> m_server;
    Acceptor m_acceptor;
    QList<Connection*> m_connections; // oldest first
    bool m_admissionPosted = false;
};

} // namespace marovelle
