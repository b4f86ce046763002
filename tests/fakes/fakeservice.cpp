/*
 * A small HTTP/1.1 server on loopback that gives scripted replies and records what it was asked.
 * Bytes from a socket collect in its Connection until a whole request is there; the request is
 * then recorded, announced and passed to answer(), which gets a reply through the faults or from
 * the newest matching route, lets the rewrite hook change it and sends it at once, after a delay
 * or when a ReplyGate lets it go. The waiting functions run the calling thread's event loop, so a
 * test can wait on the thread that also serves the sockets.
 */
#include "fakeservice.h"

#include "faultinjection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <utility>

namespace marovelle::fakes {

std::optional<QByteArray> RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

QString RecordedRequest::queryValue(const QString& name) const
{
    for (const auto& [key, value] : query) {
        if (key == name)
            return value;
    }
    return {};
}

QJsonObject RecordedRequest::jsonBody() const
{
    // Anything but a JSON object (no body, broken JSON, an array) comes out as an empty object.
    return QJsonDocument::fromJson(body).object();
}

QString RecordedRequest::pathSegment(int n) const
{
    // Splits before decoding, so an escaped slash stays inside its segment. The leading slash
    // makes segment 0 empty: in /v1/items/a%2Fb segment 3 is "a/b". An index past the end gives an
    // empty string.
    return QUrl::fromPercentEncoding(path.split('/').value(n));
}

QString RecordedRequest::workspaceId() const
{
    return QString::fromUtf8(header("X-Workspace-Id").value_or(QByteArray()));
}

// Runs the event loop until the condition holds or the time is up.
template<typename Condition>
static bool spin(Condition condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before any events run, so one that already holds returns at once,
    // and again after the loop, so one met in the last round still counts.
    while (!condition() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

struct ReplyGate::State {
    int arrivals = 0;
    bool open = false;
    QList<std::function<void()>> held;
};

ReplyGate::ReplyGate() : m_state(std::make_shared<State>()) {}

int ReplyGate::arrivals() const
{
    return m_state->arrivals;
}

int ReplyGate::held() const
{
    return int(m_state->held.size());
}

bool ReplyGate::waitForArrivals(int count, int timeoutMs) const
{
    // Arrivals also count replies already let through, so the number never falls on a release,
    // unlike held().
    return spin([this, count] { return m_state->arrivals >= count; }, timeoutMs);
}

void ReplyGate::release()
{
    // Opened first, so replies arriving from now on pass straight through. The list is emptied
    // before the sends run, so nothing they set off can change it while it is walked.
    m_state->open = true;
    const QList<std::function<void()>> sends = std::exchange(m_state->held, {});
    for (const auto& send : sends)
        send();
}

void ReplyGate::releaseOne()
{
    if (!m_state->held.isEmpty())
        m_state->held.takeFirst()();
}

FakeReply FakeReply::json(int status, const QByteArray& body)
{
    FakeReply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    return reply;
}

// A handler, when set, takes precedence over the replies. m_routes owns the routes through plain
// pointers; clearRoutes() and the destructor free them.
struct FakeService::Route {
    QByteArray method;
    QString pattern;
    QList<FakeReply> replies;
    Handler handler;
};

struct FakeService::Connection {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
};

FakeService::FakeService(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeService::onNewConnection);
}

FakeService::~FakeService()
{
    qDeleteAll(m_routes);
}

bool FakeService::start(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

quint16 FakeService::port() const
{
    return m_server.serverPort();
}

QUrl FakeService::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    return url;
}

void FakeService::on(const QByteArray& method, const QString& pathPattern, FakeReply reply)
{
    onSequence(method, pathPattern, {std::move(reply)});
}

void FakeService::onSequence(const QByteArray& method, const QString& pathPattern, QList<FakeReply> replies)
{
    m_routes.prepend(new Route{method, pathPattern, std::move(replies), {}}); // newest route wins
}

void FakeService::onRequest(const QByteArray& method, const QString& pathPattern, Handler handler)
{
    m_routes.prepend(new Route{method, pathPattern, {}, std::move(handler)});
}

void FakeService::clearRoutes()
{
    qDeleteAll(m_routes);
    m_routes.clear();
}

bool FakeService::matches(const QString& pattern, const QByteArray& path)
{
    const QList<QByteArray> have = path.split('/');
    const QStringList want = pattern.split(u'/');
    if (have.size() != want.size())
        return false;
    for (qsizetype i = 0; i < want.size(); ++i) {
        if (want[i] != u"*" && want[i].toUtf8() != have[i])
            return false;
    }
    return true;
}

QList<RecordedRequest> FakeService::requestsTo(const QByteArray& method, const QString& pathPattern) const
{
    QList<RecordedRequest> out;
    for (const auto& r : m_requests) {
        if (r.method == method && matches(pathPattern, r.path))
            out.append(r);
    }
    return out;
}

bool FakeService::waitForRequests(int count, int timeoutMs)
{
    return spin([this, count] { return m_requests.size() >= count; }, timeoutMs);
}

bool FakeService::waitForRequestsTo(const QByteArray& method, const QString& pathPattern, int count, int timeoutMs)
{
    return spin([&] { return requestsTo(method, pathPattern).size() >= count; }, timeoutMs);
}

bool FakeService::waitUntilDisconnected(int timeoutMs)
{
    return spin([this] { return m_openConnections == 0; }, timeoutMs);
}

void FakeService::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        auto* connection = new Connection{socket, {}};
        ++m_openConnections;
        connect(socket, &QTcpSocket::readyRead, this, [this, connection] { onReadyRead(connection); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The record lives as long as the socket object, not just until the disconnect, because
        // the readyRead handler holds a plain pointer to it. waitUntilDisconnected() therefore
        // waits for the socket's deferred deletion as well.
        connect(socket, &QObject::destroyed, this, [this, connection] {
            --m_openConnections;
            delete connection;
        });
    }
}

void FakeService::onReadyRead(Connection* connection)
{
    if (!connection->socket)
        return;
    connection->buffer += connection->socket->readAll();
    // One read may bring several requests or only part of one, so this goes on until no complete
    // request is left in the buffer.
    for (;;) {
        const qsizetype headerEnd = connection->buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = connection->buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        RecordedRequest request;
        request.method = requestLine.value(0);
        const QByteArray target = requestLine.value(1);
        const qsizetype question = target.indexOf('?');
        request.path = question < 0 ? target : target.left(question);
        request.rawQuery = question < 0 ? QByteArray() : target.mid(question + 1);
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                contentLength = value.toLongLong();
        }
        // Nothing has been removed from the buffer yet, so the next readyRead parses the headers
        // again. With headerEnd at 80 and a Content-Length of 20, the request is complete at 104
        // bytes.
        if (connection->buffer.size() < headerEnd + 4 + contentLength)
            return; // wait for the rest of the body
        request.body = connection->buffer.mid(headerEnd + 4, contentLength);
        connection->buffer.remove(0, headerEnd + 4 + contentLength);
        if (!request.rawQuery.isEmpty()) {
            // Split while still encoded, so an escaped & or = stays within its value; a plus sign
            // is kept as it is. a=1&b gives a with "1" and b with an empty value.
            for (const QByteArray& pair : request.rawQuery.split('&')) {
                const qsizetype eq = pair.indexOf('=');
                const QByteArray name = eq < 0 ? pair : pair.left(eq);
                const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
                request.query.append({QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value)});
            }
        }
        // Recorded before it is answered, so a request whose reply is held, dropped or never sent
        // still shows up in requestsTo().
        m_requests.append(request);
        Q_EMIT requestReceived(request);
        answer(connection, request);
    }
}

FakeReply FakeService::replyFor(const RecordedRequest& request)
{
    for (Route* route : std::as_const(m_routes)) {
        if (route->method != request.method || !matches(route->pattern, request.path))
            continue;
        if (route->handler)
            return route->handler(request);
        // A sequence is used up from the front until one reply is left, which then repeats: {A, B}
        // answers A, B, B. An empty list ends in a default FakeReply below.
        if (route->replies.size() > 1)
            return route->replies.takeFirst();
        return route->replies.value(0);
    }
    return FakeReply::json(404, R"({"message":"Không tìm thấy"})");
}

namespace {

QByteArray statusAndHeaders(const FakeReply& reply, const QByteArray& framing)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Fake\r\n" + framing + "\r\n";
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    return out + "\r\n";
}

// Writes a Stream reply as the socket drains: never more than a little ahead of the client.
void startStream(QTcpSocket* socket, const FakeReply& reply)
{
    constexpr qint64 ahead = 1024 * 1024;
    const QByteArray framing = reply.announceLength ? "Content-Length: " + QByteArray::number(reply.streamBytes)
                                                    : QByteArray("Transfer-Encoding: chunked");
    socket->write(statusAndHeaders(reply, framing));
    // Shared because connect() copies the lambda: the direct call below and the later ones on
    // bytesWritten have to count down the same number.
    auto left = std::make_shared<qint64>(reply.streamBytes);
    const QByteArray pattern = reply.body.isEmpty() ? QByteArray(4096, 'x') : reply.body;
    const bool chunked = !reply.announceLength;
    auto fill = [socket, left, pattern, chunked] {
        while (*left > 0 && socket->bytesToWrite() < ahead) {
            // The last piece is cut to what is left: 10000 bytes with the default 4096-byte
            // pattern go out as 4096, 4096 and 1808, announced when chunked as 1000, 1000 and 710
            // in hexadecimal.
            const QByteArray piece = pattern.left(qsizetype(std::min<qint64>(*left, pattern.size())));
            *left -= piece.size();
            socket->write(chunked ? QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n" : piece);
            if (*left == 0 && chunked)
                socket->write("0\r\n\r\n");
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, fill);
    fill();
}

void startTrickle(QTcpSocket* socket, const FakeReply& reply)
{
    socket->write(statusAndHeaders(reply, "Content-Length: " + QByteArray::number(reply.body.size())));
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = reply.body] {
        if (*sent >= body.size()) {
            timer->stop();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
    });
    // Here delayMs is the pause before each byte, at least 1 ms: a 5-byte body at 20 ms takes
    // about 100 ms after the headers.
    timer->start(std::max(1, reply.delayMs));
}

} // namespace

void FakeService::answer(Connection* connection, const RecordedRequest& request)
{
    // The faults get a callback instead of a finished reply, so a route's sequence moves on only
    // if they call it.
    FakeReply reply = m_faults ? m_faults->apply(request, [&] { return replyFor(request); }) : replyFor(request);
    if (m_rewrite)
        m_rewrite(request, reply);
    // The held send must not keep its own gate alive, or a gate never released would never be freed.
    const std::optional<ReplyGate> heldBy = std::exchange(reply.gate, std::nullopt);
    // The client may be gone by the time a delayed or held reply is due; this pointer is null then
    // and send does nothing.
    QPointer<QTcpSocket> socket = connection->socket;
    auto send = [socket, reply] {
        if (!socket)
            return;
        switch (reply.behaviour) {
        case FakeReply::Behaviour::NeverRespond: return;
        case FakeReply::Behaviour::DropConnection: socket->abort(); return;
        case FakeReply::Behaviour::Stream: startStream(socket, reply); return;
        case FakeReply::Behaviour::Trickle: startTrickle(socket, reply); return;
        case FakeReply::Behaviour::Respond:
        case FakeReply::Behaviour::TruncateBody: break;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Fake\r\n";
        const bool truncate = reply.behaviour == FakeReply::Behaviour::TruncateBody;
        // Promises more than is sent, even for a tiny body: 100 bytes promise 100 and send 50, an
        // empty body promises 16 and sends none. The client sees the connection close too early.
        const qsizetype promised = truncate ? std::max<qsizetype>(reply.body.size(), 16) : reply.body.size();
        out += "Content-Length: " + QByteArray::number(promised) + "\r\n";
        for (const auto& [name, value] : reply.headers)
            out += name + ": " + value + "\r\n";
        out += "\r\n" + (truncate ? reply.body.left(reply.body.size() / 2) : reply.body);
        socket->write(out);
        if (truncate)
            socket->disconnectFromHost();
    };
    const int delayMs = reply.behaviour == FakeReply::Behaviour::Trickle ? 0 : reply.delayMs;
    // For a held reply the delay starts when the gate lets it go, not when the request came in.
    auto sendWhenDue = [socket, send, delayMs] {
        if (delayMs > 0)
            QTimer::singleShot(delayMs, socket, send);
        else
            send();
    };
    if (!heldBy) {
        sendWhenDue();
        return;
    }
    const std::shared_ptr<ReplyGate::State> gate = heldBy->m_state;
    ++gate->arrivals;
    if (gate->open)
        sendWhenDue();
    else
        gate->held.append(sendWhenDue);
}

} // namespace marovelle::fakes
