#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>

#include <optional>

class QTcpSocket;

namespace marovelle::fakes {

// The realtime event gateway on 127.0.0.1 (an ephemeral port). It speaks WebSocket itself over a plain TCP
// listener rather than through QWebSocketServer, whose sockets answer pings on their own: here every ping is
// counted, and a silent gateway can leave one unanswered. It records each handshake (path and query items in
// order) and the close code each client sent, greets with a first frame (the status frame unless told
// otherwise) and pushes frames built by the protobuf writer below.
class FakeGateway : public QObject {
    Q_OBJECT
public:
    // One message record of a push batch.
    struct Record {
        QString group;
        qint64 contentType = 110;
        QByteArray content;
    };
    // One map entry of a batch: the batch field (1 or 2) it travels in, its key and its records.
    struct Entry {
        int field = 1;
        QString key = QStringLiteral("k");
        QList<Record> records;
    };
    struct Handshake {
        QByteArray path;
        QList<QPair<QString, QString>> query; // decoded, in the order sent
    };

    explicit FakeGateway(QObject* parent = nullptr);
    ~FakeGateway() override;

    bool start(quint16 port = 0);
    quint16 port() const { return m_server.serverPort(); }
    QString address() const; // ws://127.0.0.1:<port>

    // --- The protobuf writer and the frames -----------------------------------------------------------------
    // A custom message (content type 110) holding the event: {"data": "{\"event\": name, \"data\": data}"};
    // `data` is JSON text, or none to leave the key out.
    static Record event(const QString& name, const QString& group, std::optional<QByteArray> data = QByteArray("null"));
    static QByteArray batch(const QList<Entry>& entries);
    static QByteArray pushFrame(const QByteArray& batch);
    static QByteArray statusFrame();
    static QByteArray refusalFrame(int code, const QString& message);

    // --- Behaviour -------------------------------------------------------------------------------------------
    // The frame sent right after the handshake; none sends nothing.
    void setFirstFrame(std::optional<QByteArray> frame, bool binary = false);
    // Pings go unanswered (the gateway's process hangs).
    void setSilent(bool silent) { m_silent = silent; }
    // Sends a frame to every open connection.
    void send(const QByteArray& frame, bool binary = false);
    // One push frame with one entry of these records.
    void push(const QList<Record>& records, bool binary = false);
    // Closes every connection from the gateway's side (code 1001), as a restart does.
    void closeConnections();

    const QList<Handshake>& handshakes() const { return m_handshakes; }
    const QList<int>& closeCodes() const { return m_closeCodes; } // 1005 when a close frame had no code
    int pings() const { return m_pings; }
    int openConnections() const { return int(m_clients.size()); }

Q_SIGNALS:
    void connected();
    void pinged();
    void closed(int code);
    void disconnected();

private:
    struct Client;
    void onNewConnection();
    void onReadyRead(Client* client);
    bool handshake(Client* client);
    bool readFrame(Client* client);
    void sendFrame(Client* client, quint8 opcode, const QByteArray& payload);
    void drop(Client* client);

    QTcpServer m_server;
    QList<Client*> m_clients;
    QList<Handshake> m_handshakes;
    QList<int> m_closeCodes;
    std::optional<QByteArray> m_firstFrame;
    bool m_firstFrameBinary = false;
    bool m_silent = false;
    int m_pings = 0;
};

} // namespace marovelle::fakes
