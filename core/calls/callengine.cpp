/*
 * Keeps the engine's session binding, its cached PBX account and the state that the call screens
 * bind to. configure() and reset() end what ran under the old binding in a fixed order: hang up,
 * stop the phone in the page, switch the binding, forget the account. loadCredentials() fills the
 * cache and compares a binding counter across its request, so a late reply cannot fill the cache
 * of a newer session. The setters store first and signal afterwards, and stay silent when nothing
 * changed.
 */
#include "callengine.h"

#include "pbxendpoints.h"
#include "api/apierror.h"
#include "foundation/clock.h"

using namespace Qt::StringLiterals;

namespace marovelle {

const QString CallEngine::pageDocument = u"<html><body><audio id=\"remote\" autoplay playsinline></audio></body></html>"_s;

CallEngine::CallEngine(CallPageFactory pages, MicrophoneAccess& microphone, Clock& clock, QObject* parent)
    : QObject(parent), m_pages(std::move(pages)), m_microphone(microphone), m_clock(clock)
{
}

CallEngine::~CallEngine()
{
    // Running work is cancelled before the page is deleted, since that work may still use it. The
    // page may already be gone; deleting null does nothing.
    m_scope.cancel();
    delete m_page.data();
}

void CallEngine::configure(APIClient* api, std::optional<QString> workspaceId)
{
    // Only the presence of a client is compared, not which one: a new client for the same
    // workspace leaves a running call and the cached account alone.
    const bool unchanged = workspaceId == m_workspaceId && (api != nullptr) == (m_api != nullptr);
    if (unchanged) {
        m_api = api;
        return;
    }
    if (m_phase.isActive())
        run(u"MV.hangup()"_s);
    stopEngine();
    m_api = api;
    m_workspaceId = std::move(workspaceId);
    ++m_binding;
    forgetAccount();
}

void CallEngine::reset()
{
    if (m_phase.isActive())
        run(u"MV.hangup()"_s);
    stopEngine();
    m_api = nullptr;
    m_workspaceId.reset();
    ++m_binding;
    forgetAccount();
    // The overlay that carried the primer goes with the signed-in view: the waiting set-up ends as declined
    // instead of leaving a call that stays "connecting" for good.
    declinePendingPrimer();
}

void CallEngine::forgetAccount()
{
    // The shown extension and load error go with the account, so nothing of the old session stays
    // on the account sheet.
    m_creds.reset();
    m_credsWorkspace.reset();
    m_info.setExtensionNumber(std::nullopt);
    m_info.load().clearError();
}

void CallEngine::declinePendingPrimer()
{
    // A stored continuation means a call set-up is waiting for the answer; without one there is
    // nothing to decline.
    if (m_micPrimerContinuation)
        answerMicPrimer(false);
}

void CallEngine::stopEngine()
{
    // Makes a repeated stop harmless. The page object itself is kept; only the phone running in it
    // is stopped.
    if (!m_started)
        return;
    run(u"MV.stop()"_s);
    m_started = false;
    m_startedAccount.reset();
    m_registered = false;
}

QCoro::Task<PbxCredentials> CallEngine::loadCredentials(bool rotate)
{
    // The cached account serves only the workspace it was loaded for, and never a rotation, which
    // has to ask the service.
    if (!rotate && m_creds && m_credsWorkspace == m_workspaceId && m_creds->isUsable())
        co_return PbxCredentials(*m_creds);
    if (!m_api)
        throw APIError(0, u"Chưa đăng nhập"_s);
    // Taken before the wait: if it is 3 here and configure() makes it 4 meanwhile, the reply is
    // not cached.
    const quint64 binding = m_binding;
    PbxCredentials reply;
    if (rotate)
        reply = co_await callsapi::rotatePbxCredentials(*m_api);
    else
        reply = co_await callsapi::pbxCredentials(*m_api);
    if (!reply.enabled)
        throw APIError(0, u"Tổng đài gọi điện chưa được bật cho hệ thống này."_s);
    if (!reply.isUsable())
        throw APIError(0, u"Chưa lấy được tài khoản gọi. Thử lại sau."_s);
    // The member switched workspace (or signed out) while the request ran: this account is the old
    // binding's and must not become the new one's.
    if (binding == m_binding) {
        m_creds = reply;
        m_credsWorkspace = m_workspaceId;
        m_info.setExtensionNumber(reply.extension);
    }
    // A late reply still goes to whoever awaited it; only the cache and the shown extension are
    // withheld.
    co_return reply;
}

QCoro::Task<> CallEngine::refreshInfoNow(bool rotate)
{
    LoadState& load = m_info.load();
    load.clearError();
    // The phone is stopped before the request, as it runs on the account whose password is about
    // to be replaced.
    if (rotate)
        stopEngine();
    // The load tracks busy and failure; its result is dropped because loadCredentials() has
    // already stored the account.
    QCoro::Task<std::optional<PbxCredentials>> loading =
        load.run(u"CallEngine.refreshInfo"_s, [this, rotate] { return loadCredentials(rotate); });
    co_await std::move(loading);
}

void CallEngine::refreshInfo(bool rotate)
{
    // Launched in the engine's scope, so destroying the engine cancels it before the captured
    // pointer goes stale.
    m_scope.launch([this, rotate]() -> QCoro::Task<> { co_await refreshInfoNow(rotate); });
}

void CallEngine::setPhase(const CallPhase& phase)
{
    if (phase == m_phase)
        return;
    // Stored before the signal, because phase, failureText and isActive are all read again on it.
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void CallEngine::setNumber(const QString& value)
{
    if (value == m_number)
        return;
    m_number = value;
    Q_EMIT numberChanged();
}

void CallEngine::setName(const QString& value)
{
    if (value == m_name)
        return;
    m_name = value;
    Q_EMIT nameChanged();
}

void CallEngine::setConnectedAt(std::optional<QDateTime> value)
{
    if (value == m_connectedAt)
        return;
    m_connectedAt = std::move(value);
    Q_EMIT connectedAtChanged();
}

void CallEngine::setMuted(bool value)
{
    if (value == m_isMuted)
        return;
    m_isMuted = value;
    Q_EMIT isMutedChanged();
}

void CallEngine::setSpeaker(bool value)
{
    if (value == m_isSpeaker)
        return;
    m_isSpeaker = value;
    Q_EMIT isSpeakerChanged();
}

void CallEngine::setShowingCall(bool value)
{
    if (value == m_showingCall)
        return;
    m_showingCall = value;
    Q_EMIT showingCallChanged();
}

void CallEngine::setMinimized(bool value)
{
    if (value == m_isMinimized)
        return;
    m_isMinimized = value;
    Q_EMIT isMinimizedChanged();
}

void CallEngine::setShowMicPrimer(bool value)
{
    if (value == m_showMicPrimer)
        return;
    // Changes only whether the primer shows; a waiting continuation is left untouched.
    m_showMicPrimer = value;
    Q_EMIT showMicPrimerChanged();
}

} // namespace marovelle
