#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace marovelle::fakes {

class FaultInjection;

// One request as it reached the fake, byte for byte where encoding matters.
struct RecordedRequest {
    QByteArray method;
    QByteArray path;                       // as sent, still percent-encoded
    QByteArray rawQuery;                   // as sent, without "?"
    QList<QPair<QString, QString>> query;  // decoded, in the order sent
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    std::optional<QByteArray> header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const { return header(name).has_value(); }
    QString queryValue(const QString& name) const;
    // The body read as a JSON object; empty when it is none.
    QJsonObject jsonBody() const;
    // Path segment n, percent-decoded ("/api/orders/<id>" has the id at 3); empty past the end.
    QString pathSegment(int n) const;
    // The workspace the request was made in (its X-Workspace-Id header); empty without one.
    QString workspaceId() const;
};

// Holds the replies routed through it until the test releases them: a test orders what happens by
// releasing a reply, never by a delay, and shows that something did not happen only after the request that
// could have caused it was seen here. Copies share one gate.
class ReplyGate {
public:
    ReplyGate();

    // Requests that reached the gate so far, held or let through.
    int arrivals() const;
    // Replies waiting for a release.
    int held() const;
    // Runs the event loop until `count` requests have reached the gate; false when the time is up.
    bool waitForArrivals(int count = 1, int timeoutMs = 30000) const;
    // Sends the held replies in the order their requests came; later requests are answered at once.
    void release();
    // Sends the oldest held reply only; the gate stays shut for the others and for later requests.
    void releaseOne();

private:
    friend class FakeService;
    struct State;
    std::shared_ptr<State> m_state;
};

// What the fake answers; the behaviours cover the failures a real network produces.
struct FakeReply {
    // TruncateBody: the status and headers, then the connection closes halfway through the promised body.
    // Stream: `body` repeated until streamBytes were sent, written only as fast as the client reads, so the
    // fake holds little of it; announced by Content-Length, or sent chunked when announceLength is false.
    // Trickle: the status and headers at once, then one byte of the body every delayMs.
    enum class Behaviour { Respond, NeverRespond, DropConnection, TruncateBody, Stream, Trickle };

    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Only for a test that needs a time-out of the code under test to pass on the wall clock, where the code
    // has no injected Clock; nothing orders events by it (a gate does). The pause between bytes of a Trickle.
    int delayMs = 0;
    Behaviour behaviour = Behaviour::Respond;
    std::optional<ReplyGate> gate = std::nullopt;
    qint64 streamBytes = 0;
    bool announceLength = true;

    static FakeReply json(int status, const QByteArray& body);
    static FakeReply json(const QByteArray& body) { return json(200, body); }
    static FakeReply empty(int status) { return FakeReply{status, {}, {}, 0, Behaviour::Respond}; }
    static FakeReply never() { return FakeReply{0, {}, {}, 0, Behaviour::NeverRespond}; }
    static FakeReply drop() { return FakeReply{0, {}, {}, 0, Behaviour::DropConnection}; }
    static FakeReply stream(qint64 bytes, bool announceLength, QByteArray pattern = QByteArray(4096, 'x'))
    {
        return FakeReply{200, std::move(pattern), {}, 0, Behaviour::Stream, std::nullopt, bytes, announceLength};
    }
    // A peer that never stalls long enough for an idle time-out: `body`, a byte at a time.
    static FakeReply trickle(const QByteArray& body, int everyMs)
    {
        return FakeReply{200, body, {}, everyMs, Behaviour::Trickle};
    }
    FakeReply after(int ms) const
    {
        FakeReply copy = *this;
        copy.delayMs = ms;
        return copy;
    }
    // This reply, held at the gate until the test releases it.
    FakeReply heldBy(const ReplyGate& held) const
    {
        FakeReply copy = *this;
        copy.gate = held;
        return copy;
    }
};

// A real HTTP/1.1 server on 127.0.0.1 (an ephemeral port) with scripted replies, recording every request.
// Routes match the method and the raw path; "*" stands for one path segment. A route answers with a fixed
// reply, with the replies of a queue one by one (then its last reply again), or through a handler.
// Unmatched requests get 404 {"message":"Không tìm thấy"}.
class FakeService : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<FakeReply(const RecordedRequest&)>;

    explicit FakeService(QObject* parent = nullptr);
    ~FakeService() override;

    bool start(quint16 port = 0);
    void close() { m_server.close(); }
    quint16 port() const;
    QUrl baseUrl() const; // http://127.0.0.1:<port>

    void on(const QByteArray& method, const QString& pathPattern, FakeReply reply);
    void onSequence(const QByteArray& method, const QString& pathPattern, QList<FakeReply> replies);
    void onRequest(const QByteArray& method, const QString& pathPattern, Handler handler);
    void clearRoutes();

    const QList<RecordedRequest>& requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QByteArray& method, const QString& pathPattern) const;
    void clearRequests() { m_requests.clear(); }
    // Waits (running the event loop) until `count` requests have arrived or the time is up.
    bool waitForRequests(int count, int timeoutMs = 30000);
    // Waits until `count` requests to the method and path have arrived.
    bool waitForRequestsTo(const QByteArray& method, const QString& pathPattern, int count = 1,
                           int timeoutMs = 30000);

    // Connections from clients that are still open: shows that a cancelled request really went away.
    int openConnections() const { return m_openConnections; }
    // Waits until no client keeps a connection open.
    bool waitUntilDisconnected(int timeoutMs = 30000);

    static bool matches(const QString& pattern, const QByteArray& path);

    // Every later reply goes through the injection first (faultinjection.h); null: none.
    void setFaultInjection(std::shared_ptr<FaultInjection> faults) { m_faults = std::move(faults); }
    // Every later reply passes through the rewrite before it is sent (hostiletext.h); empty: none.
    using Rewrite = std::function<void(const RecordedRequest&, FakeReply&)>;
    void setReplyRewrite(Rewrite rewrite) { m_rewrite = std::move(rewrite); }

Q_SIGNALS:
    void requestReceived(const marovelle::fakes::RecordedRequest& request);

private:
    struct Route;
    struct Connection;
    void onNewConnection();
    void onReadyRead(Connection* connection);
    void answer(Connection* connection, const RecordedRequest& request);
    FakeReply replyFor(const RecordedRequest& request);

    QTcpServer m_server;
    QList<Route*> m_routes;
    QList<RecordedRequest> m_requests;
    int m_openConnections = 0;
    std::shared_ptr<FaultInjection> m_faults;
    Rewrite m_rewrite;
};

} // namespace marovelle::fakes
