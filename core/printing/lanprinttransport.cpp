/*
 * Sends one print job to a printer over TCP, as a coroutine that ends when the job is sent, fails,
 * times out or is cancelled. Once connected, the data goes out chunk by chunk, the next one only
 * after the socket reports the previous one written, and a closing pause follows the last. Socket
 * signals, timers and cancellation all end in settle, where the first outcome wins, the socket is
 * closed and the waiting coroutine resumes. That coroutine then turns the outcome into a return or
 * an exception.
 */
#include "lanprinttransport.h"

#include "printerror.h"

#include "foundation/cancellation.h"
#include "foundation/trimming.h"

#include <QLoggingCategory>
#include <QTcpSocket>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPrintTransport, "marovelle.printing.transport")

namespace marovelle {

namespace {

struct SocketDeleter {
    // The send may settle inside one of the socket's own signals: it goes from the event loop.
    void operator()(QTcpSocket* socket) const { socket->deleteLater(); }
};

// One send: its socket, its progress and its single outcome. Socket handlers and timers hold it weakly; the
// coroutine owns it.
struct SendState : std::enable_shared_from_this<SendState> {
    enum class Outcome { Pending, Sent, Failed, TimedOut, Cancelled };

    Clock& clock;
    QByteArray data;
    QString host;
    quint16 port = 0;
    std::function<void(qint64)> observer;
    std::unique_ptr<QTcpSocket, SocketDeleter> socket{new QTcpSocket};
    // Child of the caller's token; it holds the time limit, the lookup retries and the finishing
    // pause, so one cancel stops them all.
    CancelScope timers;
    qint64 offset = 0;
    // Bytes of the current chunk that the socket has not yet reported as written.
    qint64 unwritten = 0;
    Outcome outcome = Outcome::Pending;
    QString failure;
    Suspension::Completion done;

    SendState(Clock& clock, const CancelToken& parent) : clock(clock), timers(parent) {}

    void start(std::chrono::milliseconds timeout)
    {
        // A strong capture would form a cycle, since the state owns the socket and the socket's
        // connections own the handlers.
        std::weak_ptr<SendState> weak = weak_from_this();
        QTcpSocket* s = socket.get();
        // Nothing a printer says is of use here; left unread it would pile up in the socket without limit.
        s->setReadBufferSize(LanPrintTransport::readBufferSize);
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] { s->skip(s->bytesAvailable()); });
        QObject::connect(s, &QTcpSocket::connected, s, [weak] {
            if (auto self = weak.lock())
                self->sendNext();
        });
        QObject::connect(s, &QTcpSocket::bytesWritten, s, [weak](qint64 written) {
            if (auto self = weak.lock())
                self->written(written);
        });
        QObject::connect(s, &QTcpSocket::errorOccurred, s, [weak](QAbstractSocket::SocketError error) {
            if (auto self = weak.lock())
                self->failedWith(error);
        });
        // Armed once, before connecting, and never restarted: the limit covers lookup, connection,
        // all chunks and the finishing pause together.
        after(timeout, [](SendState& self) { self.settle(Outcome::TimedOut); });
        s->connectToHost(host, port);
    }

    // Runs `then` after `delay` on the clock unless the send settled or was cancelled first.
    void after(std::chrono::milliseconds delay, std::function<void(SendState&)> then)
    {
        std::weak_ptr<SendState> weak = weak_from_this();
        Clock* c = &clock;
        timers.launch([weak, c, delay, then]() -> QCoro::Task<> {
            co_await c->sleep(delay);
            if (auto self = weak.lock(); self && self->outcome == Outcome::Pending)
                then(*self);
        });
    }

    void sendNext()
    {
        if (outcome != Outcome::Pending)
            return;
        // Empty data arrives here on the first call and still counts as sent after the pause.
        if (offset >= data.size()) {
            // Written bytes have only left the socket's buffer, so the connection stays open a
            // little longer before settle closes it.
            after(LanPrintTransport::finishingPause, [](SendState& self) { self.settle(Outcome::Sent); });
            return;
        }
        const QByteArray chunk = data.mid(offset, LanPrintTransport::chunkSize);
        offset += chunk.size();
        unwritten = chunk.size();
        // The observer hears of a chunk before it is written, so its total counts bytes offered,
        // not bytes delivered.
        if (observer)
            observer(chunk.size());
        // A short write fails the whole send. If the socket has already reported an error through
        // its signal, that outcome stands and this settle does nothing.
        if (socket->write(chunk) != chunk.size())
            settle(Outcome::Failed, PrintError::socket(socket->error()).detail());
    }

    void written(qint64 count)
    {
        // One chunk may be reported in parts: for 1000 bytes, a report of 600 leaves 400 and
        // waits, and the next report of 400 brings on the next chunk.
        unwritten -= count;
        if (unwritten <= 0 && outcome == Outcome::Pending)
            sendNext();
    }

    void failedWith(QAbstractSocket::SocketError error)
    {
        if (outcome != Outcome::Pending)
            return;
        if (error == QAbstractSocket::HostNotFoundError) {
            // A name the network cannot resolve yet (no DHCP lease, the printer's name not announced):
            // keep trying until the time limit.
            qCDebug(lcPrintTransport) << "host not found, retrying";
            after(LanPrintTransport::lookupRetry, [](SendState& self) {
                if (self.socket->state() == QAbstractSocket::UnconnectedState)
                    self.socket->connectToHost(self.host, self.port);
            });
            return;
        }
        qCDebug(lcPrintTransport) << "socket error" << socket->errorString();
        settle(Outcome::Failed, PrintError::socket(error).detail());
    }

    void settle(Outcome result, QString message = {})
    {
        if (outcome != Outcome::Pending)
            return;
        // Set before anything below can call back, so a nested settle returns at once.
        outcome = result;
        failure = std::move(message);
        timers.cancel();
        // Handlers are detached before closing, so the close cannot come back as an error or a
        // further write.
        QObject::disconnect(socket.get(), nullptr, nullptr, nullptr);
        if (result == Outcome::Sent)
            socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->abort();
        // Emptying the member first means the coroutine is resumed at most once.
        if (auto finish = std::exchange(done, {}))
            finish();
    }
};

} // namespace

LanPrintTransport::LanPrintTransport(Clock& clock, std::chrono::milliseconds timeout)
    : m_clock(clock), m_timeout(timeout)
{
}

QCoro::Task<> LanPrintTransport::send(QByteArray data, PrinterConfig printer)
{
    // Out-of-range ports are pulled to the nearest end: -5 becomes 0 and is refused below, while
    // 70000 becomes 65535.
    const int port = std::clamp(printer.port, 0, 65535);
    if (port == 0)
        throw PrintError::connection(u"Cổng không hợp lệ"_s);
    CancelScope::throwIfCancelled();

    auto state = std::make_shared<SendState>(m_clock, CancelScope::current());
    state->data = std::move(data);
    state->host = trimBlanks(printer.host);
    state->port = quint16(port);
    state->observer = m_chunkObserver;
    // Copied, like the observer, so nothing after the suspension reads this object; the clock is
    // held by reference and must outlive the send.
    const std::chrono::milliseconds timeout = m_timeout;

    Suspension settled(
        [state, timeout](Suspension::Completion done) {
            // The completion is stored before start, so an outcome reached during start can
            // already resume the coroutine.
            state->done = std::move(done);
            state->start(timeout);
        },
        [state] { state->settle(SendState::Outcome::Cancelled); });
    co_await settled;

    switch (state->outcome) {
    case SendState::Outcome::Sent: co_return;
    case SendState::Outcome::TimedOut: throw PrintError::timeout();
    case SendState::Outcome::Failed: throw PrintError::connection(state->failure);
    // Pending is grouped with Cancelled so that only Sent returns normally.
    case SendState::Outcome::Pending:
    case SendState::Outcome::Cancelled: break;
    }
    throw CancelledError();
}

} // namespace marovelle
