#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <optional>

class QTcpSocket;

namespace marovelle::fakes {

// A LAN receipt printer on 127.0.0.1 (an ephemeral port) recording the bytes of every connection.
class FakePrinter : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        ReadAll,   // reads everything until the peer closes
        NeverRead, // accepts and never reads: the peer's writes stall once the buffers are full
        DropAfter, // reads `dropAfter` bytes, then closes the connection
        TalksBack, // reads everything and, from the moment it accepts, sends status bytes back without pause
    };

    struct Connection {
        QByteArray bytes;
        bool closed = false; // the peer closed, or the fake dropped it
    };

    explicit FakePrinter(Mode mode = Mode::ReadAll, qint64 dropAfter = 0, QObject* parent = nullptr);
    ~FakePrinter() override;

    // Listens on this loopback port instead of the ephemeral one; false when it is taken.
    bool listen(quint16 port);
    quint16 port() const { return m_server.serverPort(); }
    const QList<Connection>& connections() const { return m_connections; }
    qint64 bytesReceived() const;
    // What a talking printer has written back to its connections so far.
    qint64 bytesSentBack() const { return m_sentBack; }

    // A never-reading printer starts reading (its connections' bytes drain and their closing shows).
    void startReading();

    // A loopback port that refuses connections: one bound and closed again.
    static quint16 refusedPort();

Q_SIGNALS:
    void accepted();
    void received();
    void closed();

private:
    void onNewConnection();
    void readFrom(QTcpSocket* socket, int index);
    void talk(QTcpSocket* socket);

    Mode m_mode;
    qint64 m_dropAfter;
    QTcpServer m_server;
    QList<Connection> m_connections;
    QList<QTcpSocket*> m_sockets; // by connection index; null once closed
    qint64 m_sentBack = 0;
};

} // namespace marovelle::fakes
