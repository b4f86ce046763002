// Placing, answering and ending calls, and the in-call controls.

#include "callengine.h"

#include "callnumber.h"
#include "foundation/clock.h"
#include "sip/websocketsiptransport.h"

#include <chrono>

using namespace Qt::StringLiterals;

namespace marovelle {

void CallEngine::requestCall(const std::optional<QString>& phone, const QString& name)
{
    if (m_phase.isActive()) {
        setShowingCall(true);
        return;
    }
    const std::optional<QString> number = CallNumber::dialable(phone);
    if (!number)
        return;
    startCall(*number, name, std::nullopt);
}

void CallEngine::answer(const ClaimedCall& claim, const QString& name)
{
    if (m_phase.isActive()) {
        setShowingCall(true);
        return;
    }
    const QString shown = CallNumber::dialable(claim.customerPhone).value_or(claim.customerPhone.value_or(QString()));
    startCall(shown, name, claim.dial);
}

void CallEngine::startCall(QString number, QString name, std::optional<QString> target)
{
    setNumber(number);
    setName(name);
    setConnectedAt(std::nullopt);
    setMuted(false);
    setSpeaker(false);
    setPhase(CallPhase::connecting());
    setMinimized(false);
    const quint64 call = ++m_calls;
    m_settingUp = call;
    m_scope.launch([this, target = std::move(target), call]() -> QCoro::Task<> { co_await setUp(target, call); });
}

QCoro::Task<> CallEngine::setUp(std::optional<QString> target, quint64 call)
{
    const MicResult microphone = co_await ensureMicrophone();
    if (m_settingUp != call)
        co_return; // hung up meanwhile
    if (microphone == MicResult::Declined) {
        m_settingUp.reset();
        setPhase(CallPhase::ended());
        co_return;
    }
    setShowingCall(true);
    if (microphone == MicResult::Missing || microphone == MicResult::Denied) {
        m_settingUp.reset();
        const QString cause = microphone == MicResult::Missing ? u"nomicrophone"_s : u"getusermediafailed"_s;
        finish(CallPhase::failed(CallPhase::message(cause, 0)));
        co_return;
    }
    std::optional<PbxCredentials> account;
    QString failure;
    try {
        account = co_await loadCredentials(false);
    } catch (const Error& e) {
        failure = e.message();
    }
    if (m_settingUp != call)
        co_return; // hung up meanwhile
    m_settingUp.reset();
    if (!account) {
        finish(CallPhase::failed(failure));
        co_return;
    }
    // The page is a secure document: the web engine silently blocks a plain ws:// connection from it to another
    // machine, and the call would stay "connecting" with no word why. (To this machine it is allowed, and the
    // account's secret never leaves it.)
    if (!WebSocketSipTransport::isAllowed(QUrl(account->wssUrl.value_or(QString()), QUrl::StrictMode))) {
        finish(CallPhase::failed(
            u"Địa chỉ tổng đài phải dùng kết nối bảo mật wss:// (ws:// chỉ dùng được với tổng đài trên chính máy này). Hãy nhờ quản trị sửa cấu hình tổng đài."_s));
        co_return;
    }
    // No audio session to set up here: the page's own audio element plays the far end.
    ensureStarted(*account);
    run(u"MV.call("_s + jsonString(target.value_or(m_number)) + u')');
}

QCoro::Task<CallEngine::MicResult> CallEngine::ensureMicrophone()
{
    switch (m_microphone.permission()) {
    case MicrophoneAccess::Permission::Granted: co_return MicResult::Granted;
    case MicrophoneAccess::Permission::Denied: co_return MicResult::Denied;
    case MicrophoneAccess::Permission::Missing: co_return MicResult::Missing;
    case MicrophoneAccess::Permission::Undetermined: break;
    }
    auto allowed = std::make_shared<bool>(false);
    Suspension primer(
        [this, allowed](Suspension::Completion done) {
            m_micPrimerContinuation = [allowed, done](bool allow) {
                *allowed = allow;
                done();
            };
            setShowMicPrimer(true);
        },
        [this] { m_micPrimerContinuation = nullptr; });
    co_await primer;
    if (!*allowed)
        co_return MicResult::Declined;
    if (co_await m_microphone.request())
        co_return MicResult::Granted;
    co_return m_microphone.permission() == MicrophoneAccess::Permission::Missing ? MicResult::Missing
                                                                               : MicResult::Denied;
}

void CallEngine::answerMicPrimer(bool allow)
{
    setShowMicPrimer(false);
    if (const auto resume = std::exchange(m_micPrimerContinuation, nullptr))
        resume(allow);
}

void CallEngine::finish(const CallPhase& final)
{
    if (!m_phase.isActive() && final.kind() == CallPhase::Kind::Ended)
        return;
    setPhase(final);
    setConnectedAt(std::nullopt);
    if (final.kind() == CallPhase::Kind::Failed)
        setMinimized(false);
    if (final.kind() != CallPhase::Kind::Ended)
        return;
    // The screen closes a second later, unless another call started meanwhile.
    m_scope.launch([this]() -> QCoro::Task<> {
        co_await m_clock.sleep(std::chrono::seconds(1));
        if (m_phase.kind() == CallPhase::Kind::Ended) {
            setShowingCall(false);
            setMinimized(false);
        }
    });
}

void CallEngine::hangUp()
{
    if (!m_phase.isActive())
        return;
    // Still being set up: nothing is dialled yet, and nothing will be.
    if (m_settingUp) {
        m_settingUp.reset();
        finish(CallPhase::ended());
        return;
    }
    run(u"MV.hangup()"_s);
}

void CallEngine::dismiss()
{
    hangUp();
    setShowingCall(false);
    setMinimized(false);
}

void CallEngine::minimize()
{
    if (m_phase.isActive())
        setMinimized(true);
}

void CallEngine::toggleMute()
{
    setMuted(!m_isMuted);
    run(u"MV.mute("_s + (m_isMuted ? u"true"_s : u"false"_s) + u')');
}

void CallEngine::toggleSpeaker()
{
    // No audio route to change on this platform: the flag is all there is.
    setSpeaker(!m_isSpeaker);
}

} // namespace marovelle
