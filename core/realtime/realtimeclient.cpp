#include "realtimeclient.h"

#include "api/pathsegment.h"
#include "foundation/cancellation.h"
#include "foundation/clock.h"
#include "foundation/loopbackhost.h"
#include "foundation/threadpool.h"
#include "realtimeerror.h"
#include "realtimeframe.h"
#include "realtimelogging.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWebSocket>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#endif

#include <atomic>
#include <memory>

Q_LOGGING_CATEGORY(lcRealtime, "marovelle.realtime", QtInfoMsg)

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// The state of one connection, shared by the run, the socket's handlers and the ping loop. Whoever ends the
// connection first (a handler, the ping loop or the run's cancellation) closes the socket; after that nothing
// reaches the callbacks.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Clock& clock, RealtimeClient::OnOpen onOpen, RealtimeClient::OnEvent onEvent)
        : m_clock(clock), m_onOpen(std::move(onOpen)), m_onEvent(std::move(onEvent))
    {
    }
    ~Connection() { close(); }

    void start(const QUrl& url)
    {
        // Parented to the application so that a socket still closing when the program ends is deleted.
        m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, QCoreApplication::instance());
        m_socket->setMaxAllowedIncomingFrameSize(RealtimeClient::maxIncomingBytes);
        m_socket->setMaxAllowedIncomingMessageSize(RealtimeClient::maxIncomingBytes);
        m_context = new QObject;
        std::weak_ptr<Connection> weak = weak_from_this();
        QObject::connect(m_socket, &QWebSocket::textMessageReceived, m_context, [weak](const QString& text) {
            if (auto self = weak.lock())
                self->received(text.toUtf8());
        });
        QObject::connect(m_socket, &QWebSocket::binaryMessageReceived, m_context, [weak](const QByteArray& data) {
            if (auto self = weak.lock())
                self->received(data);
        });
        QObject::connect(m_socket, &QWebSocket::pong, m_context, [weak] {
            if (auto self = weak.lock(); self && self->m_pongArrived)
                self->m_pongArrived();
        });
        QObject::connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), m_context, [weak](QAbstractSocket::SocketError) {
            if (auto self = weak.lock(); self && self->m_socket)
                self->fail(self->lost(self->m_socket->errorString()));
        });
        QObject::connect(m_socket, &QWebSocket::disconnected, m_context, [weak] {
            if (auto self = weak.lock())
                self->fail(self->lost(u"closed by the gateway"_s));
        });
        m_pingScope = std::make_unique<CancelScope>(CancelScope::current());
        m_pingScope->launch([weak, clock = &m_clock]() { return pingLoop(weak, *clock); });
        m_socket->open(url);
    }

    // Completion of the run's wait; called at once when the connection has already ended.
    void whenEnded(Suspension::Completion done)
    {
        if (m_ended)
            done();
        else
            m_done = std::move(done);
    }

    void fail(const RealtimeError& error)
    {
        if (m_ended)
            return;
        qCDebug(lcRealtime) << "connection ended:" << error.message() << error.detail();
        m_error = std::make_exception_ptr(error);
        end();
    }

    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        close();
        if (auto done = std::exchange(m_done, {}))
            done();
    }

    // The socket closes by itself (code 1009) on a frame or message over the limit.
    RealtimeError lost(const QString& reason) const
    {
        if (m_socket && m_socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
            return RealtimeError::connectionLost(u"message too large"_s);
        return RealtimeError::connectionLost(reason);
    }

    void rethrow() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    static QCoro::Task<> pingLoop(std::weak_ptr<Connection> weak, Clock& clock)
    {
        for (;;) {
            co_await clock.sleep(RealtimeClient::pingInterval);
            auto self = weak.lock();
            if (!self || self->m_ended)
                co_return;
            self->m_socket->ping();
            self.reset();
            const bool answered = co_await waitForPong(weak, clock);
            self = weak.lock();
            if (!self || self->m_ended)
                co_return;
            if (!answered) {
                self->fail(RealtimeError::connectionLost(u"no pong"_s));
                co_return;
            }
        }
    }

    // True when the pong came, false when pongWait passed first.
    static QCoro::Task<bool> waitForPong(std::weak_ptr<Connection> weak, Clock& clock)
    {
        auto timedOut = std::make_shared<bool>(false);
        CancelScope timeout(CancelScope::current());
        Suspension wait(
            [weak, &clock, &timeout, timedOut](Suspension::Completion done) {
                if (auto self = weak.lock())
                    self->m_pongArrived = done;
                timeout.launch([&clock, timedOut, done]() -> QCoro::Task<> {
                    co_await clock.sleep(RealtimeClient::pongWait);
                    *timedOut = true;
                    done();
                });
            },
            [] {});
        co_await wait;
        if (auto self = weak.lock())
            self->m_pongArrived = {};
        co_return !*timedOut;
    }

    void received(const QByteArray& frame)
    {
        if (m_ended)
            return;
        if (!m_opened) {
            if (const auto refusal = RealtimeFrame::refusal(frame)) {
                fail(RealtimeError::rejected(refusal->code, refusal->message));
                return;
            }
            m_opened = true;
            m_onOpen();
        }
        // A callback may end the connection (its owner cancelled the run): then nothing more is delivered.
        for (const RealtimeEvent& event : RealtimeFrame::events(frame)) {
            if (m_ended)
                return;
            m_onEvent(event);
        }
    }

    void close()
    {
        m_pingScope.reset();
        m_pongArrived = {};
        if (m_context) {
            // Handlers of this connection may be running right now: delete their context later.
            m_context->deleteLater();
            m_context = nullptr;
        }
        if (QWebSocket* socket = std::exchange(m_socket, nullptr)) {
            if (socket->state() == QAbstractSocket::UnconnectedState) {
                socket->deleteLater();
                return;
            }
            // Let the closing handshake finish before the socket goes; a peer that never answers it does not
            // keep the socket for long.
            QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(std::chrono::seconds(5), socket, &QObject::deleteLater);
            socket->close(QWebSocketProtocol::CloseCodeGoingAway);
        }
    }

    Clock& m_clock;
    RealtimeClient::OnOpen m_onOpen;
    RealtimeClient::OnEvent m_onEvent;
    QWebSocket* m_socket = nullptr;
    QObject* m_context = nullptr;
    std::unique_ptr<CancelScope> m_pingScope;
    Suspension::Completion m_pongArrived;
    Suspension::Completion m_done;
    std::exception_ptr m_error;
    bool m_opened = false;
    bool m_ended = false;
};

// Every QWebSocket copies Qt's default TLS settings when it is made, whatever its address, and the first copy
// loads the TLS library: tens of milliseconds at start, while the first inbox is on its way. The first
// connection has them read on the thread pool; after that the copy is cheap.
QCoro::Task<> tlsDefaultsReadOffThread()
{
#if QT_CONFIG(ssl)
    static std::atomic<bool> read{false};
    if (read.load())
        co_return;
    auto reading = onThreadPool([] {
        QSslConfiguration::defaultConfiguration();
        return true;
    });
    co_await std::move(reading);
    read.store(true);
#else
    co_return;
#endif
}

} // namespace

std::optional<QUrl> RealtimeClient::url(const RealtimeCredentials& credentials, const QDateTime& now)
{
    QUrl address(credentials.wsAddr, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty())
        return std::nullopt;
    const QString scheme = address.scheme().toLower();
    if (scheme != "wss"_L1 && !(scheme == "ws"_L1 && isLoopbackHost(address.host())))
        return std::nullopt;
    if (address.path().isEmpty())
        address.setPath(u"/"_s);
    const QList<std::pair<QString, QString>> items{
        {u"sendID"_s, credentials.userId},
        {u"token"_s, credentials.token},
        {u"platformID"_s, QString::number(credentials.platformId)},
        {u"operationID"_s, u"ios-"_s + QString::number(now.toMSecsSinceEpoch())},
        {u"sdkType"_s, u"js"_s},
        {u"isBackground"_s, u"false"_s},
        {u"isMsgResp"_s, u"true"_s},
    };
    QStringList pairs;
    for (const auto& [name, value] : items)
        pairs.append(api::queryComponent(name) + u'=' + api::queryComponent(value));
    address.setQuery(pairs.join(u'&'), QUrl::StrictMode);
    address.setFragment(QString());
    if (!address.isValid())
        return std::nullopt;
    return address;
}

QCoro::Task<> RealtimeClient::run(RealtimeCredentials credentials, Clock& clock, OnOpen onOpen, OnEvent onEvent)
{
    const std::optional<QUrl> address = url(credentials, clock.now());
    if (!address)
        throw RealtimeError::badURL();
    co_await tlsDefaultsReadOffThread();
    auto connection = std::make_shared<Connection>(clock, std::move(onOpen), std::move(onEvent));
    connection->start(*address);
    Suspension ended([connection](Suspension::Completion done) { connection->whenEnded(std::move(done)); },
                     [connection] { connection->end(); });
    co_await ended;
    connection->rethrow();
}

} // namespace marovelle
