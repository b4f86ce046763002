/*
 * Keeps one registration alive on the PBX and recovers it after a lost connection. start(),
 * stop(), reconnectNow(), invite() and hangup() each run their do… counterpart inside the agent's
 * scope. connectAndRegister() opens the transport and sends a REGISTER, handleRegisterResponse()
 * answers a challenge or schedules refresh(), and a lost connection leads through
 * transportClosed() to scheduleReconnect() and back. m_regTimer serves first as the answer timeout
 * and then as the refresh timer, so setting one replaces the other. m_wantRegistered and m_epoch
 * tell work that resumes after a wait whether it is still wanted.
 */
#include "sipuseragent.h"

#include "foundation/cancelledorfailed.h"
#include "foundation/clock.h"
#include "foundation/worklauncher.h"
#include "sipdigestchallenge.h"
#include "sipmedia.h"
#include "siptext.h"
#include "siptrace.h"
#include "siptransport.h"

#include <QRandomGenerator>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

const QString allowedMethods = u"INVITE, ACK, CANCEL, BYE, OPTIONS"_s;

} // namespace

// The body is launched in m_scope while the caller waits on a shared Outcome. The Outcome is held
// by both sides, because either can end first: a cancelled caller leaves the body running with a
// valid place for its result.
template<typename T>
QCoro::Task<T> SipUserAgent::inAgentScope(std::function<QCoro::Task<T>()> body)
{
    struct Outcome {
        // std::optional cannot hold void, so an operation without a result stores an int instead.
        std::optional<std::conditional_t<std::is_void_v<T>, int, T>> value;
        std::exception_ptr error;
        bool done = false;
        Suspension::Completion wake;
    };
    auto outcome = std::make_shared<Outcome>();
    m_scope.launch([body = std::move(body), outcome]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await body();
                outcome->value = 0;
            } else {
                outcome->value = co_await body();
            }
        } catch (...) {
            outcome->error = std::current_exception();
        }
        outcome->done = true;
        // The callback is taken out before it is called, so that it runs at most once. It is empty
        // when the body finished before the caller began to wait, or when the caller was
        // cancelled.
        if (auto wake = std::exchange(outcome->wake, {}))
            wake();
    });
    // A body that never had to wait is finished by now; no one would wake a suspension started
    // after that.
    if (!outcome->done) {
        Suspension finished([outcome](Suspension::Completion done) { outcome->wake = std::move(done); },
                            [outcome] { outcome->wake = {}; });
        co_await finished;
    }
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*outcome->value);
}

// Nothing is connected before start(). The transport and the clock are held by reference and must
// outlive the agent.
SipUserAgent::SipUserAgent(SipConfig config, SipTransport& transport, MediaFactory makeMedia, Clock& clock,
                           QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_transport(transport), m_makeMedia(std::move(makeMedia)),
      m_clock(clock), m_regCallId(token(16)), m_regTag(token(8)), m_contactHost(token(10).toLower() + ".invalid"_L1)
{
}

SipUserAgent::~SipUserAgent()
{
    // The transport outlives the agent: its callbacks must not reach it any more.
    m_transport.setHandlers({}, {});
}

QString SipUserAgent::token(int length)
{
    static constexpr char16_t alphabet[] = u"abcdefghijklmnopqrstuvwxyz0123456789";
    // Rejection sampling: 252 is the largest multiple of 36 below 256, so every character is equally likely.
    QString out;
    out.reserve(length);
    while (out.size() < length) {
        // Bytes 252 to 255 are thrown away and drawn again. The others map evenly: 251 % 36 is 35,
        // the last character, '9'.
        const quint32 byte = QRandomGenerator::system()->generate() & 0xff;
        if (byte < 252)
            out.append(QChar(alphabet[byte % 36]));
    }
    return out;
}

QString SipUserAgent::clientNonce()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(16).toLower();
}

// The host part is random and stays the same for the agent's life. Names under .invalid never
// resolve; the PBX reaches the agent over the open WebSocket and not through this address.
QString SipUserAgent::contact() const
{
    return "<sip:"_L1 + token(8) + u'@' + m_contactHost + ";transport=ws>"_L1;
}

QString SipUserAgent::via(const QString& branch) const
{
    return "SIP/2.0/WSS "_L1 + m_contactHost + ";branch="_L1 + branch + ";rport"_L1;
}

// The caller owns the timer through the returned scope, and dropping or replacing that scope
// cancels it. Work that may itself drop the timer must therefore be launched in m_scope by `fire`,
// or it would cancel itself halfway.
std::unique_ptr<CancelScope> SipUserAgent::startTimer(std::chrono::milliseconds delay,
                                                      std::function<void(SipUserAgent&)> fire)
{
    auto scope = std::make_unique<CancelScope>(m_scope.token());
    // A child of the agent's scope: the sleep ends as a cancellation when the timer is dropped or the agent goes.
    scope->launch([this, delay, fire]() -> QCoro::Task<> {
        co_await m_clock.sleep(delay);
        fire(*this);
    });
    return scope;
}

SipChannel<SipRegistrationState> SipUserAgent::registrationUpdates()
{
    SipChannel<SipRegistrationState> channel;
    channel.send(m_registration);
    m_stateStream = channel;
    return channel;
}

// An equal state is dropped, so subscribers see changes only. The field is set before the state is
// sent, so registration() already agrees with what a subscriber receives.
void SipUserAgent::setRegistration(const SipRegistrationState& state)
{
    if (state == m_registration)
        return;
    m_registration = state;
    if (m_stateStream)
        m_stateStream->send(state);
}

QCoro::Task<> SipUserAgent::start()
{
    return inAgentScope<void>([this] { return doStart(); });
}

QCoro::Task<> SipUserAgent::stop()
{
    return inAgentScope<void>([this] { return doStop(); });
}

QCoro::Task<> SipUserAgent::reconnectNow()
{
    return inAgentScope<void>([this] { return doReconnectNow(); });
}

QCoro::Task<std::shared_ptr<SipCall>> SipUserAgent::invite(QString target)
{
    return inAgentScope<std::shared_ptr<SipCall>>([this, target] { return doInvite(target); });
}

QCoro::Task<> SipUserAgent::hangup(QString callId)
{
    return inAgentScope<void>([this, callId] { return doHangup(callId); });
}

QCoro::Task<> SipUserAgent::doStart()
{
    m_wantRegistered = true;
    // The transport may call from any thread: each callback enters the agent from its own event loop, and
    // not at all once the agent is gone.
    m_transport.setHandlers(
        whileAlive(this,
                   [this](const QString& text) {
                       // Each message gets its own coroutine in the agent's scope, so one that
                       // waits does not hold up the next.
                       QMetaObject::invokeMethod(
                           this, [this, text] { m_scope.launch([this, text] { return receive(text); }); },
                           Qt::QueuedConnection);
                   }),
        whileAlive(this, [this](const std::optional<QString>& error) {
            QMetaObject::invokeMethod(this, [this, error] { transportClosed(error); }, Qt::QueuedConnection);
        }));
    co_await connectAndRegister();
}

// One attempt to connect and send the first REGISTER. It succeeds once the message is sent; the
// answer arrives later in handleRegisterResponse(). A failure is not thrown to the caller but
// becomes the disconnected state and a scheduled retry.
QCoro::Task<> SipUserAgent::connectAndRegister()
{
    if (!m_wantRegistered)
        co_return;
    const quint64 epoch = m_epoch;
    // The flag alone is not enough. After start, stop and start again m_wantRegistered is true,
    // but the first attempt still holds epoch 0 while m_epoch is 1, so it knows that it was
    // abandoned.
    auto stale = [this, epoch] { return !m_wantRegistered || m_epoch != epoch; };
    setRegistration(SipRegistrationState::connecting());
    SipTrace::log(u"⟳ kết nối + đăng ký"_s);
    try {
        co_await m_transport.connect();
        if (stale()) {
            // stop() came while the connection opened: it must not register after all.
            m_transport.close();
            co_return;
        }
        m_backoff = 1.0;
        // A new connection begins a new Call-ID, which lets CSeq start over; registerMessage()
        // raises it to 1 for the first REGISTER.
        m_regCallId = token(16);
        m_regCSeq = 0;
        m_regAuthSent = false;
        SipMessage first = registerMessage(m_config.registerExpires, std::nullopt);
        co_await send(std::move(first));
        // stop() may have come during the send and already dropped the timers; arming one now
        // would leave it running after the stop.
        if (!stale())
            armRegisterTimeout();
    } catch (const std::exception& e) {
        // A cancellation must travel on; taken for a connection error, it would schedule a retry.
        rethrowIfCancelled();
        if (stale())
            co_return;
        SipTrace::log(u"✗ kết nối/đăng ký lỗi: "_s + describeException(e));
        setRegistration(SipRegistrationState::disconnected());
        scheduleReconnect();
    }
}

// Only an attempt still in the connecting state is failed. The connection stays open and no retry
// is scheduled, which is why doReconnectNow() closes the transport when it finds the failed state.
void SipUserAgent::armRegisterTimeout()
{
    m_regTimer = startTimer(registerTimeout, [](SipUserAgent& agent) {
        if (agent.m_registration.kind == SipRegistrationState::Kind::Connecting)
            agent.setRegistration(SipRegistrationState::failed(408, u"Tổng đài không phản hồi"_s));
    });
}

// Reached from the transport's close callback and from a refresh that could not be sent. The
// register timer goes first, so no refresh is tried on the dead connection. After stop() the state
// is left alone and nothing reconnects.
void SipUserAgent::transportClosed(const std::optional<QString>& error)
{
    SipTrace::log(u"⚠ transport đóng: "_s + error.value_or(u"không lỗi"_s) + " calls="_L1
                  + QString::number(m_calls.size()));
    m_regTimer.reset();
    endAllCalls(SipCallEvent::failed(0, u"Mất kết nối tổng đài"_s));
    if (m_wantRegistered) {
        setRegistration(SipRegistrationState::disconnected());
        scheduleReconnect();
    }
}

void SipUserAgent::endAllCalls(const SipCallEvent& event)
{
    // The ids are copied first because finish() ends the life of an entry in m_calls, which must
    // not happen under a running iteration.
    QStringList ids;
    for (const auto& [id, call] : m_calls)
        ids.append(id);
    for (const QString& id : ids)
        finish(id, event);
}

// The delay doubles with each failed attempt up to maxBackoff: 1, 2, 4, 8, 16, then 30 seconds
// from there on. An opened connection sets it back to 1.
void SipUserAgent::scheduleReconnect()
{
    if (!m_wantRegistered)
        return;
    m_reconnectTask.reset();
    const double delay = m_backoff;
    m_backoff = std::min(2 * m_backoff, maxBackoff);
    m_reconnectTask = startTimer(std::chrono::milliseconds(qint64(delay * 1000)), [](SipUserAgent& agent) {
        // Launched in the agent's scope and not in the timer's, so that replacing m_reconnectTask
        // does not cancel a connection being opened.
        agent.m_scope.launch([&agent] { return agent.connectAndRegister(); });
    });
}

QCoro::Task<> SipUserAgent::doReconnectNow()
{
    if (!m_wantRegistered)
        co_return;
    if (m_registration.kind == SipRegistrationState::Kind::Connecting
        || m_registration.kind == SipRegistrationState::Kind::Registered)
        co_return;
    // After a refusal the connection is still open: close it rather than open a second one beside it.
    if (m_registration.kind == SipRegistrationState::Kind::Failed)
        m_transport.close();
    // The waiting retry is dropped, or it would open another connection after this one.
    m_reconnectTask.reset();
    m_backoff = 1.0;
    co_await connectAndRegister();
}

// The flag and the epoch change before the first wait, so that a pending connect or refresh finds
// itself unwanted. The removal must go out before the transport closes, and a failure to send it
// does not keep the rest from running.
QCoro::Task<> SipUserAgent::doStop()
{
    m_wantRegistered = false;
    ++m_epoch;
    m_regTimer.reset();
    m_reconnectTask.reset();
    endAllCalls(SipCallEvent::ended(u"Đã dừng"_s));
    if (m_registration.kind == SipRegistrationState::Kind::Registered) {
        SipMessage removal = registerMessage(0, std::nullopt);
        auto sending = send(std::move(removal));
        co_await bestEffort(std::move(sending));
    }
    m_transport.close();
    setRegistration(SipRegistrationState::idle());
}

// Each call uses up one CSeq, so a message built here makes the answers to all earlier ones stale.
// An `expires` of 0 asks the PBX to remove the registration. `auth` is a header name with its
// value.
SipMessage SipUserAgent::registerMessage(qint64 expires, const std::optional<std::pair<QString, QString>>& auth)
{
    ++m_regCSeq;
    const QString aor = "<sip:"_L1 + m_config.user + u'@' + m_config.domain + u'>';
    SipMessage message = SipMessage::request(u"REGISTER"_s, "sip:"_L1 + m_config.domain);
    message.add(u"Via"_s, via("z9hG4bK"_L1 + token(12)));
    message.add(u"Max-Forwards"_s, u"70"_s);
    message.add(u"From"_s, aor + ";tag="_L1 + m_regTag);
    message.add(u"To"_s, aor);
    message.add(u"Call-ID"_s, m_regCallId);
    message.add(u"CSeq"_s, QString::number(m_regCSeq) + " REGISTER"_L1);
    message.add(u"Contact"_s, contact() + ";expires="_L1 + QString::number(expires));
    message.add(u"Expires"_s, QString::number(expires));
    message.add(u"Allow"_s, allowedMethods);
    message.add(u"User-Agent"_s, m_config.userAgent);
    if (auth)
        message.add(auth->first, auth->second);
    return message;
}

QCoro::Task<> SipUserAgent::handleRegisterResponse(SipMessage response, qint64 status, qint64 cseq)
{
    // Only the latest REGISTER counts: once the authenticated retry went out with CSeq 2, a late
    // answer to CSeq 1 is ignored. Provisional 1xx answers decide nothing.
    if (cseq != m_regCSeq || (status >= 100 && status <= 199))
        co_return;
    auto refuse = [this](qint64 code, const QString& reason) {
        m_regTimer.reset();
        setRegistration(SipRegistrationState::failed(code, reason));
    };
    if (status == 200) {
        m_regTimer.reset();
        m_regAuthSent = false;
        m_backoff = 1.0;
        setRegistration(SipRegistrationState::registered());
        std::optional<QString> granted = SipMessage::param(u"expires"_s, response.header(u"contact"_s));
        if (!granted)
            granted = response.header(u"expires"_s);
        // The lifetime comes from the Contact's expires parameter, else from the Expires header,
        // else from the configuration, which also stands in for text that is not a number. A grant
        // of 3600 is refreshed after 2880 seconds.
        const qint64 expiry = siptext::parseInteger(granted.value_or(QString())).value_or(m_config.registerExpires);
        if (expiry != 0) {
            // max(e × 0.8, 20) s, in milliseconds; the product cannot overflow for any 64-bit expiry.
            const double seconds = std::max(double(expiry) * 0.8, 20.0);
            const auto delay = std::chrono::milliseconds(qint64(std::min(seconds, 1e12) * 1000));
            m_regTimer = startTimer(delay, [](SipUserAgent& agent) {
                // refresh() can end in transportClosed(), which drops m_regTimer; run inside the
                // timer's scope, it would cancel itself.
                agent.m_scope.launch([&agent] { return agent.refresh(); });
            });
        }
        co_return;
    }
    if (status == 401 || status == 407) {
        // One answer per exchange: a second challenge means that the credentials were refused, and
        // repeating them would loop.
        if (m_regAuthSent) {
            refuse(status, u"Sai extension hoặc mật khẩu"_s);
            co_return;
        }
        std::optional<SipDigestChallenge> challenge;
        // A response may carry several challenges; the first one that parses is used.
        for (const QString& value :
             response.headerValues(status == 401 ? u"WWW-Authenticate"_s : u"Proxy-Authenticate"_s)) {
            if ((challenge = SipDigestChallenge::parse(value)))
                break;
        }
        if (!challenge) {
            refuse(status, u"Sai extension hoặc mật khẩu"_s);
            co_return;
        }
        m_regAuthSent = true;
        // The digest covers the method and the URI, so both must match what registerMessage() puts
        // in the request line.
        const QString value = challenge->authorization(m_config.user, m_config.password, u"REGISTER"_s,
                                                       "sip:"_L1 + m_config.domain, 1, clientNonce());
        const std::pair<QString, QString> auth{status == 401 ? u"Authorization"_s : u"Proxy-Authorization"_s, value};
        SipMessage retry = registerMessage(m_config.registerExpires, auth);
        auto sending = send(std::move(retry));
        // A failed send is not reported here. During a first registration the timeout armed
        // earlier still runs and turns the silence into a 408.
        co_await bestEffort(std::move(sending));
        co_return;
    }
    refuse(status, response.reason.value_or(QString()).isEmpty() ? u"Lỗi đăng ký"_s : *response.reason);
}

// Sends a REGISTER without credentials and clears m_regAuthSent, so that a new challenge can be
// answered once more. A failed send counts as a lost connection: the calls end and a reconnect is
// scheduled.
QCoro::Task<> SipUserAgent::refresh()
{
    if (!m_wantRegistered)
        co_return;
    m_regAuthSent = false;
    SipMessage again = registerMessage(m_config.registerExpires, std::nullopt);
    try {
        co_await send(std::move(again));
    } catch (const std::exception& e) {
        rethrowIfCancelled();
        transportClosed(describeException(e));
    }
}

} // namespace marovelle
