/*
 * Serves WebSocket over plain TCP sockets: incoming bytes collect in a per-client buffer, which
 * the HTTP upgrade consumes first and the frame reader after it, and replies are written straight
 * to the socket. A client joins m_clients on accept and leaves it in drop(), so membership in that
 * list tells running code whether its pointer is still alive. The static functions need no server
 * state: they turn records into protobuf, then into base64 inside a JSON envelope that send()
 * delivers. Signals are emitted in the middle of this work, so a directly connected slot can send
 * or close before the emitting function has finished.
 */
#include "fakegateway.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

// Seven bits per byte, lowest group first, with the high bit set while more follow: 300 becomes AC
// 02. The loop tests at its end so that zero still writes one byte.
void writeVarint(QByteArray& out, quint64 value)
{
    do {
        quint8 byte = value & 0x7f;
        value >>= 7;
        if (value)
            byte |= 0x80;
        out.append(char(byte));
    } while (value);
}

void writeBytes(QByteArray& out, int field, const QByteArray& bytes)
{
    // The tag is the field number shifted by three plus wire type 2 (length-delimited), so field
    // 12 gives 98, or 0x62.
    writeVarint(out, (quint64(field) << 3) | 2);
    writeVarint(out, quint64(bytes.size()));
    out.append(bytes);
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

struct FakeGateway::Client {
    QTcpSocket* socket = nullptr;
    QByteArray buffer;
    bool upgraded = false;
};

FakeGateway::FakeGateway(QObject* parent) : QObject(parent), m_firstFrame(statusFrame())
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeGateway::onNewConnection);
}

FakeGateway::~FakeGateway()
{
    // Disconnect before abort(): abort() emits disconnected at once, and drop() would then change
    // the list under this loop and delete the client a second time.
    for (Client* client : std::as_const(m_clients)) {
        client->socket->disconnect(this);
        client->socket->abort();
        delete client->socket;
        delete client;
    }
}

bool FakeGateway::start(quint16 port)
{
    // With port 0 the system picks a free port, so port() and address() mean something only after
    // this succeeds.
    return m_server.listen(QHostAddress::LocalHost, port);
}

QString FakeGateway::address() const
{
    return u"ws://127.0.0.1:%1"_s.arg(port());
}

FakeGateway::Record FakeGateway::event(const QString& name, const QString& group, std::optional<QByteArray> data)
{
    // The inner event is JSON text inside the content's "data": written by hand so the payload goes in as
    // given, scalars included.
    QByteArray quoted = QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact);
    // The name was serialized as a one-element array to get JSON escaping; cutting the first and
    // last character turns ["a"] into "a".
    QByteArray inner = "{\"event\":" + quoted.mid(1, quoted.size() - 2);
    if (data)
        inner += ",\"data\":" + *data;
    inner += '}';
    return Record{group, 110, compact(QJsonObject{{u"data"_s, QString::fromUtf8(inner)}})};
}

QByteArray FakeGateway::batch(const QList<Entry>& entries)
{
    // Built from the inside out, because each level is prefixed with its byte length: messages go
    // into a list as field 1, the list into a map entry as field 2 beside its key, and the entry
    // into the batch. An empty group, a zero content type and empty content are left out, as
    // proto3 does with default values.
    QByteArray out;
    for (const Entry& entry : entries) {
        QByteArray list;
        for (const Record& record : entry.records) {
            QByteArray message;
            if (!record.group.isEmpty())
                writeBytes(message, 3, record.group.toUtf8());
            if (record.contentType != 0) {
                // Field 11 has wire type 0, a bare varint: the tag is 0x58, and content type 110
                // follows as 0x6E.
                writeVarint(message, (11 << 3) | 0);
                writeVarint(message, quint64(record.contentType));
            }
            if (!record.content.isEmpty())
                writeBytes(message, 12, record.content);
            writeBytes(list, 1, message);
        }
        QByteArray mapEntry;
        writeBytes(mapEntry, 1, entry.key.toUtf8());
        writeBytes(mapEntry, 2, list);
        writeBytes(out, entry.field, mapEntry);
    }
    return out;
}

QByteArray FakeGateway::pushFrame(const QByteArray& batch)
{
    return compact(QJsonObject{{u"reqIdentifier"_s, 2001}, {u"errCode"_s, 0}, {u"errMsg"_s, QString()},
                               {u"data"_s, QString::fromLatin1(batch.toBase64())}});
}

QByteArray FakeGateway::statusFrame()
{
    return compact(QJsonObject{{u"errCode"_s, 0}, {u"errMsg"_s, QString()}});
}

QByteArray FakeGateway::refusalFrame(int code, const QString& message)
{
    return compact(QJsonObject{{u"errCode"_s, code}, {u"errMsg"_s, message}});
}

void FakeGateway::setFirstFrame(std::optional<QByteArray> frame, bool binary)
{
    m_firstFrame = std::move(frame);
    m_firstFrameBinary = binary;
}

void FakeGateway::send(const QByteArray& frame, bool binary)
{
    // A client still in its handshake is skipped, since frame bytes ahead of the 101 response
    // would spoil it.
    for (Client* client : std::as_const(m_clients)) {
        if (client->upgraded)
            sendFrame(client, binary ? 0x2 : 0x1, frame);
    }
}

void FakeGateway::push(const QList<Record>& records, bool binary)
{
    send(pushFrame(batch({Entry{1, u"k"_s, records}})), binary);
}

void FakeGateway::closeConnections()
{
    // Iterates over a copy because disconnecting can run drop(), which removes the client from
    // m_clients.
    for (Client* client : QList<Client*>(m_clients)) {
        QByteArray payload(2, Qt::Uninitialized);
        qToBigEndian<quint16>(1001, payload.data());
        sendFrame(client, 0x8, payload);
        client->socket->disconnectFromHost();
    }
}

void FakeGateway::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        auto* client = new Client{socket, {}, false};
        m_clients.append(client);
        connect(socket, &QTcpSocket::readyRead, this, [this, client] { onReadyRead(client); });
        connect(socket, &QTcpSocket::disconnected, this, [this, client] { drop(client); });
    }
}

void FakeGateway::onReadyRead(Client* client)
{
    // TCP keeps no message borders: one read may bring half a header or several frames, so
    // everything goes through the buffer.
    client->buffer += client->socket->readAll();
    if (!client->upgraded && !handshake(client))
        return;
    // Handling a frame can end in drop(), which frees the client, so membership is checked before
    // each further read.
    while (m_clients.contains(client) && readFrame(client)) {
    }
}

bool FakeGateway::handshake(Client* client)
{
    const qsizetype end = client->buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = client->buffer.left(end).split('\n');
    // Only the header block is removed; frames that arrived behind it stay for readFrame().
    client->buffer.remove(0, end + 4);

    // Splitting on \n leaves a trailing \r that trimmed() removes. "GET /p?a=1 HTTP/1.1" yields
    // the target "/p?a=1" and the path "/p".
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QByteArray target = requestLine.value(1);
    const qsizetype question = target.indexOf('?');
    Handshake recorded;
    recorded.path = question < 0 ? target : target.left(question);
    if (question >= 0) {
        const QUrlQuery query(QString::fromUtf8(target.mid(question + 1)));
        for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded))
            recorded.query.append({name, value});
    }
    QByteArray key;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "sec-websocket-key")
            key = line.mid(colon + 1).trimmed();
    }
    m_handshakes.append(recorded);
    // RFC 6455 requires this proof: the SHA-1 of the key text joined to a fixed GUID, in base64.
    // Clients reject the upgrade if it differs.
    const QByteArray accept =
        QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
    client->socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Accept: " + accept + "\r\n\r\n");
    // Set before connected() so that a slot calling send() reaches this client; such a frame goes
    // out ahead of the first frame. The slot may also close the connection, hence the membership
    // check below.
    client->upgraded = true;
    Q_EMIT connected();
    if (m_firstFrame && m_clients.contains(client))
        sendFrame(client, m_firstFrameBinary ? 0x2 : 0x1, *m_firstFrame);
    return true;
}

// One client frame (always masked); false when the buffer does not hold a whole one yet.
bool FakeGateway::readFrame(Client* client)
{
    const QByteArray& b = client->buffer;
    if (b.size() < 2)
        return false;
    const quint8 opcode = quint8(b[0]) & 0x0f;
    const bool masked = quint8(b[1]) & 0x80;
    quint64 length = quint8(b[1]) & 0x7f;
    qsizetype at = 2;
    // 126 and 127 announce a 16-bit or 64-bit big-endian length. A masked 300-byte frame starts
    // with its opcode byte, then FE 01 2C, so the mask is at offset 4 and the payload at 8.
    if (length == 126) {
        if (b.size() < 4)
            return false;
        length = qFromBigEndian<quint16>(b.constData() + 2);
        at = 4;
    } else if (length == 127) {
        if (b.size() < 10)
            return false;
        length = qFromBigEndian<quint64>(b.constData() + 2);
        at = 10;
    }
    const qsizetype maskAt = at;
    if (masked)
        at += 4;
    if (quint64(b.size() - at) < length)
        return false;
    QByteArray payload = b.mid(at, qsizetype(length));
    if (masked) {
        // The four mask bytes repeat over the payload. They are read from the buffer, so this has
        // to precede the removal below.
        for (qsizetype i = 0; i < payload.size(); ++i)
            payload[i] = char(payload[i] ^ b[maskAt + (i % 4)]);
    }
    client->buffer.remove(0, at + qsizetype(length));

    switch (opcode) {
    case 0x8: { // close: record the code, answer it and hang up
        const int code = payload.size() >= 2 ? qFromBigEndian<quint16>(payload.constData()) : 1005;
        m_closeCodes.append(code);
        // Echoes the status code without the reason text. The client may be gone after the
        // hang-up, so only the local code is used from here on.
        sendFrame(client, 0x8, payload.left(2));
        client->socket->disconnectFromHost();
        Q_EMIT closed(code);
        return false;
    }
    case 0x9:
        ++m_pings;
        if (!m_silent)
            sendFrame(client, 0xA, payload);
        Q_EMIT pinged();
        return true;
    default:
        return true; // text, binary and pongs from the client are not part of the gateway's script
    }
}

// Writes one unfragmented, unmasked frame, as servers must. The length takes one byte up to 125,
// 126 plus two bytes up to 65535, and 127 plus eight bytes beyond.
void FakeGateway::sendFrame(Client* client, quint8 opcode, const QByteArray& payload)
{
    QByteArray frame;
    frame.append(char(0x80 | opcode));
    if (payload.size() < 126) {
        frame.append(char(payload.size()));
    } else if (payload.size() <= 0xffff) {
        frame.append(char(126));
        QByteArray size(2, Qt::Uninitialized);
        qToBigEndian<quint16>(quint16(payload.size()), size.data());
        frame += size;
    } else {
        frame.append(char(127));
        QByteArray size(8, Qt::Uninitialized);
        qToBigEndian<quint64>(quint64(payload.size()), size.data());
        frame += size;
    }
    frame += payload;
    client->socket->write(frame);
}

void FakeGateway::drop(Client* client)
{
    // Makes a repeated call harmless. The socket is deleted later because this runs inside its own
    // signal.
    if (!m_clients.removeOne(client))
        return;
    client->socket->deleteLater();
    delete client;
    Q_EMIT disconnected();
}

} // namespace marovelle::fakes
