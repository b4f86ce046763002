// The session's side of push notifications: the handlers it installs on the push coordinator, the pending
// opens the screens act on, and the push part of the deferred start-up.

#include "session.h"

#include "push/pushcoordinator.h"
#include "sessionlogging.h"

#include <QPointer>

namespace marovelle {

void Session::installPushHandlers()
{
    PushCoordinator* push = m_services.pushCoordinator;
    if (!push)
        return;
    QPointer<Session> self(this);
    push->setTokenHandler([self](const QString& token) {
        if (!self)
            return;
        self->launch([self, token]() -> QCoro::Task<> { co_await self->registerDevice(token); });
    });
    push->setForegroundPushHandler([self] {
        if (!self)
            return;
        ++self->m_inboxRefreshTick;
        Q_EMIT self->inboxRefreshTickChanged();
    });
    // In this order: an open buffered during a cold start reaches its handler as soon as it is set.
    push->setOpenConversationHandler([self](const PushOpen& open) {
        if (self)
            self->onOpen(&Session::m_pendingConversationID, &Session::pendingConversationIDChanged, open);
    });
    push->setOpenCallHandler([self](const PushOpen& open) {
        if (self)
            self->onOpen(&Session::m_pendingCallID, &Session::pendingCallIDChanged, open);
    });
    push->setOpenInternalChatHandler([self](const PushOpen& open) {
        if (self)
            self->onOpen(&Session::m_pendingInternalChatID, &Session::pendingInternalChatIDChanged, open);
    });
}

void Session::uninstallPushHandlers()
{
    if (PushCoordinator* push = m_services.pushCoordinator) {
        push->setTokenHandler({});
        push->setForegroundPushHandler({});
        push->setOpenConversationHandler({});
        push->setOpenCallHandler({});
        push->setOpenInternalChatHandler({});
    }
}

void Session::onOpen(std::optional<QString> Session::*pending, void (Session::*changed)(), const PushOpen& open)
{
    qCInfo(lcSession) << "a notification was opened";
    // An empty workspace id names no workspace. Only one of the user's own workspaces is ever selected for
    // it (applyPendingWorkspace looks it up in the list the service gave us).
    m_pendingWorkspaceID = open.workspaceId && !open.workspaceId->isEmpty() ? open.workspaceId : std::nullopt;
    if (this->*pending != open.id) {
        this->*pending = open.id;
        Q_EMIT(this->*changed)();
    }
    QPointer<Session> self(this);
    launch([self]() -> QCoro::Task<> { co_await self->applyPendingWorkspace(); });
}

void Session::openConversation(const QString& conversationId)
{
    m_pendingWorkspaceID.reset();
    setPendingConversationID(conversationId);
}

QCoro::Task<> Session::setUpPush(quint64 generation)
{
    PushCoordinator* push = m_services.pushCoordinator;
    if (!push)
        co_return;
    const PushAuthorization status = co_await push->authorizationStatus();
    if (generation != m_authGeneration)
        co_return;
    if (status == PushAuthorization::NotDetermined) {
        // The primer sheet asks for permission (or snoozes); nothing is registered until then.
        if (!push->primerSnoozed())
            setShowPushPrimer(true);
    } else {
        const PushAuthorization current = co_await push->authorizationStatus();
        if (generation != m_authGeneration)
            co_return;
        if (current == PushAuthorization::Authorized || current == PushAuthorization::Provisional)
            push->registerForRemoteNotifications();
    }
    if (const std::optional<QString> token = push->deviceToken())
        co_await registerDevice(*token);
}

// --- Fields -------------------------------------------------------------------------------------------

void Session::setShowPushPrimer(bool show)
{
    if (m_showPushPrimer == show)
        return;
    m_showPushPrimer = show;
    Q_EMIT showPushPrimerChanged();
}

void Session::setPendingConversationID(std::optional<QString> id)
{
    if (m_pendingConversationID == id)
        return;
    m_pendingConversationID = std::move(id);
    Q_EMIT pendingConversationIDChanged();
}

void Session::setPendingInternalChatID(std::optional<QString> id)
{
    if (m_pendingInternalChatID == id)
        return;
    m_pendingInternalChatID = std::move(id);
    Q_EMIT pendingInternalChatIDChanged();
}

void Session::setPendingCallID(std::optional<QString> id)
{
    if (m_pendingCallID == id)
        return;
    m_pendingCallID = std::move(id);
    Q_EMIT pendingCallIDChanged();
}

namespace {
std::optional<QString> idOrNone(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

void Session::setPendingConversationIDText(const QString& id)
{
    setPendingConversationID(idOrNone(id));
}

void Session::setPendingInternalChatIDText(const QString& id)
{
    setPendingInternalChatID(idOrNone(id));
}

void Session::setPendingCallIDText(const QString& id)
{
    setPendingCallID(idOrNone(id));
}

} // namespace marovelle
