#pragma once

#include "foundation/cancellation.h"
#include "sipcall.h"
#include "sipchannel.h"
#include "sipconfig.h"
#include "sipmessage.h"
#include "sipstates.h"

#include <QObject>

#include <chrono>
#include <map>
#include <memory>

namespace marovelle {

class Clock;
class SipMedia;
class SipTransport;

// A SIP user agent for one PBX account over a WebSocket: registration with digest authentication, refresh and
// reconnection, replies to the PBX's requests (incoming calls are refused as busy) and outgoing call dialogs.
// It owns no socket and no audio: the host supplies the transport and a media object per call.
//
// An actor on the GUI thread: its operations are coroutines that interleave only where they wait. After each
// wait a dialog step looks its call up again by Call-ID and changes only its own fields, so a call finished
// meanwhile is never stored again. Every timer is a wait on the injected Clock inside the agent's scope; the
// agent's destruction ends them all.
class SipUserAgent : public QObject {
    Q_OBJECT
public:
    using MediaFactory = std::function<std::shared_ptr<SipMedia>()>;

    static constexpr std::chrono::seconds registerTimeout{10};
    static constexpr std::chrono::seconds inviteTimeout{45};
    static constexpr std::chrono::seconds cancelTimeout{4};
    static constexpr std::chrono::seconds byeTimeout{5};
    static constexpr double maxBackoff = 30.0;

    SipUserAgent(SipConfig config, SipTransport& transport, MediaFactory makeMedia, Clock& clock,
                 QObject* parent = nullptr);
    ~SipUserAgent() override;

    SipRegistrationState registration() const { return m_registration; }
    // The state now, then every change. A newer subscription detaches the earlier one (it gets nothing more).
    SipChannel<SipRegistrationState> registrationUpdates();

    // Wants to be registered from now on: connects and sends the first REGISTER (the answer comes later).
    QCoro::Task<> start();
    // Ends every call, removes the registration when registered, closes the transport; state idle.
    QCoro::Task<> stop();
    // Connects at once unless connecting or registered (the network is back).
    QCoro::Task<> reconnectNow();
    // Places a call to `target` (an extension or number, used verbatim in "sip:<target>@<domain>"). Throws
    // SipError (not registered, a target that would break the request line), the media's error, or the send's.
    QCoro::Task<std::shared_ptr<SipCall>> invite(QString target);
    // Cancels an unanswered call or ends an answered one; an unknown Call-ID is ignored.
    QCoro::Task<> hangup(QString callId);

    // n characters drawn uniformly from a-z0-9 by the system's secure random source.
    static QString token(int length);
    // 16 lower-case hexadecimal digits of a new random UUID.
    static QString clientNonce();

private:
    friend class SipCall;

    // One call in progress, from invite() until finish(); see sipdialogs.cpp for the life of each field.
    struct CallState {
        std::shared_ptr<SipCall> call;
        std::shared_ptr<SipMedia> media;
        QString target;
        QString requestURI;
        QString fromTag;
        std::optional<QString> toTag;
        qint64 cseq = 1;
        QString inviteBranch;
        QString offer;
        bool authSent = false;
        bool appliedRemote = false;
        bool ringing = false;
        bool confirmed = false;
        bool cancelRequested = false;
        bool byeSent = false;
        bool byeAuthSent = false;
        std::optional<QString> remoteTarget;
        QStringList routeSet;
        std::unique_ptr<CancelScope> timeout;
    };

    // Runs an operation in the agent's own scope, so that the agent's destruction ends it; the caller's
    // cancellation only stops the caller's wait.
    template<typename T>
    QCoro::Task<T> inAgentScope(std::function<QCoro::Task<T>()> body);
    std::unique_ptr<CancelScope> startTimer(std::chrono::milliseconds delay, std::function<void(SipUserAgent&)> fire);

    // Registration (sipuseragent.cpp).
    QString contact() const;
    QString via(const QString& branch) const;
    void setRegistration(const SipRegistrationState& state);
    QCoro::Task<> doStart();
    QCoro::Task<> doStop();
    QCoro::Task<> doReconnectNow();
    QCoro::Task<> connectAndRegister();
    void transportClosed(const std::optional<QString>& error);
    void scheduleReconnect();
    void armRegisterTimeout();
    QCoro::Task<> refresh();
    QCoro::Task<> send(SipMessage message);
    SipMessage registerMessage(qint64 expires, const std::optional<std::pair<QString, QString>>& auth);
    QCoro::Task<> receive(QString text);
    QCoro::Task<> handleRequest(SipMessage request);
    QCoro::Task<> reply(SipMessage request, qint64 status, QString reason);
    QCoro::Task<> handleResponse(SipMessage response);
    QCoro::Task<> handleRegisterResponse(SipMessage response, qint64 status, qint64 cseq);
    void endAllCalls(const SipCallEvent& event);

    // Dialogs (sipdialogs.cpp).
    QCoro::Task<std::shared_ptr<SipCall>> doInvite(QString target);
    QCoro::Task<> doHangup(QString callId);
    SipMessage inviteMessage(const QString& callId, const std::optional<std::pair<QString, QString>>& auth);
    SipMessage dialogRequest(const CallState& call, const QString& callId, const QString& method) const;
    QCoro::Task<> handleInviteResponse(SipMessage response, QString callId, qint64 status);
    QCoro::Task<> sendAckForFailure(QString callId, SipMessage response);
    QCoro::Task<> sendAck(QString callId);
    QCoro::Task<> sendBye(QString callId, std::optional<std::pair<QString, QString>> auth);
    QCoro::Task<> handleByeResponse(SipMessage response, QString callId, qint64 status);
    void startCallTimer(const QString& callId, std::chrono::seconds delay);
    void finish(const QString& callId, const SipCallEvent& event);

    SipConfig m_config;
    SipTransport& m_transport;
    MediaFactory m_makeMedia;
    Clock& m_clock;
    bool m_wantRegistered = false;
    // Raised by stop(): a connect that was pending across it closes its connection and registers nothing.
    quint64 m_epoch = 0;
    QString m_regCallId;
    QString m_regTag;
    qint64 m_regCSeq = 0;
    bool m_regAuthSent = false;
    std::unique_ptr<CancelScope> m_regTimer;
    std::unique_ptr<CancelScope> m_reconnectTask;
    double m_backoff = 1.0;
    std::optional<SipChannel<SipRegistrationState>> m_stateStream;
    SipRegistrationState m_registration;
    QString m_contactHost;
    std::map<QString, CallState> m_calls;
    // Declared last: destroyed first, so that the work it ends never sees a half-destroyed agent.
    CancelScope m_scope;
};

} // namespace marovelle
