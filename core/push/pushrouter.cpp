/*
 * Links the push coordinator to the state that screens watch. install() hands the coordinator its
 * handlers; opens of the three kinds share onOpen(), which stores the workspace and the pending
 * id, then tells the owner and the window. present() feeds the app's own notifications into the
 * coordinator, and setUp() settles permission and registration, step by step across its waits. The
 * pending ids stay until a screen clears them, and uninstall() leaves them in place.
 */
#include "pushrouter.h"

#include "pushcoordinator.h"
#include "foundation/worklauncher.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPush, "marovelle.push")

namespace marovelle {

namespace {
// QML writes plain strings while the members are optionals, so clearing a pending id with ""
// becomes "none" here instead of a stored empty id.
std::optional<QString> idOrNone(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

PushRouter::PushRouter(PushCoordinator* coordinator, QObject* parent) : QObject(parent), m_coordinator(coordinator)
{
}

void PushRouter::install(Hooks hooks)
{
    // Stored before the handlers are set: the coordinator may hand over a buffered open inside
    // setOpenConversationHandler() below, and onOpen() then already calls m_hooks.opened.
    m_hooks = std::move(hooks);
    if (!m_coordinator)
        return;
    // The coordinator outlives the router: each handler does nothing once the router is gone.
    m_coordinator->setTokenHandler(whileAlive(this, [this](const QString& token) {
        if (m_hooks.tokenArrived)
            m_hooks.tokenArrived(token);
    }));
    // The tick's value carries no meaning; only its change does, so two notifications in a row
    // move it twice (0 to 1 to 2) and signal twice.
    m_coordinator->setForegroundPushHandler(whileAlive(this, [this] {
        ++m_inboxRefreshTick;
        Q_EMIT inboxRefreshTickChanged();
    }));
    // In this order: an open buffered during a cold start reaches its handler as soon as it is set.
    m_coordinator->setOpenConversationHandler(whileAlive(this, [this](const PushOpen& open) {
        onOpen(&PushRouter::m_pendingConversationId, &PushRouter::pendingConversationIdChanged, open);
    }));
    m_coordinator->setOpenCallHandler(whileAlive(this, [this](const PushOpen& open) {
        onOpen(&PushRouter::m_pendingCallId, &PushRouter::pendingCallIdChanged, open);
    }));
    m_coordinator->setOpenInternalChatHandler(whileAlive(this, [this](const PushOpen& open) {
        onOpen(&PushRouter::m_pendingInternalChatId, &PushRouter::pendingInternalChatIdChanged, open);
    }));
}

void PushRouter::uninstall()
{
    if (m_coordinator) {
        m_coordinator->setTokenHandler({});
        m_coordinator->setForegroundPushHandler({});
        m_coordinator->setOpenConversationHandler({});
        m_coordinator->setOpenCallHandler({});
        m_coordinator->setOpenInternalChatHandler({});
    }
    m_hooks = {};
}

// The member pointers choose which pending id is set and which signal reports it, so one body
// serves the three kinds.
void PushRouter::onOpen(std::optional<QString> PushRouter::*pending, void (PushRouter::*changed)(),
                        const PushOpen& open)
{
    qCInfo(lcPush) << "a notification was opened";
    // An empty workspace id names no workspace. Only one of the user's own workspaces is ever selected for
    // it (the owner looks it up in the list the service gave).
    m_pendingWorkspaceId = open.workspaceId && !open.workspaceId->isEmpty() ? open.workspaceId : std::nullopt;
    // Opening the same id twice, say "a" while "a" is still pending, skips the change signal, but
    // the hook and notificationOpened() still run, so the window comes forward again. The
    // workspace is already set at this point, so a slot of the change signal reads the one that
    // belongs to this open.
    if (this->*pending != open.id) {
        this->*pending = open.id;
        Q_EMIT(this->*changed)();
    }
    if (m_hooks.opened)
        m_hooks.opened();
    Q_EMIT notificationOpened();
}

void PushRouter::present(const PushNotification& notification)
{
    if (!m_coordinator)
        return;
    if (m_outOfSight)
        m_coordinator->notificationArrivedOutOfSight(notification);
    else
        m_coordinator->notificationArrived(notification);
}

void PushRouter::openConversation(const QString& conversationId)
{
    // Reset before the id is set, since the change signal runs its slots at once and they must not
    // see the workspace of an earlier notification.
    m_pendingWorkspaceId.reset();
    setPendingConversationId(conversationId);
}

// `current` is taken by value so that it lives in the coroutine's frame across the waits. It is
// asked before the router's members or the coordinator are used again.
QCoro::Task<std::optional<QString>> PushRouter::setUp(std::function<bool()> current)
{
    PushCoordinator* push = m_coordinator;
    if (!push)
        co_return std::nullopt;
    const PushAuthorization status = co_await push->authorizationStatus();
    if (!current())
        co_return std::nullopt;
    if (status == PushAuthorization::NotDetermined) {
        // The primer sheet asks for permission (or snoozes); nothing is registered until then.
        if (!push->primerSnoozed())
            setShowPushPrimer(true);
    } else {
        const PushAuthorization now = co_await push->authorizationStatus();
        if (!current())
            co_return std::nullopt;
        // Denied and Ephemeral end here without registering. A token requested now is not waited
        // for: it comes through the token handler, and the return value holds just what was
        // delivered before.
        if (now == PushAuthorization::Authorized || now == PushAuthorization::Provisional)
            push->registerForRemoteNotifications();
    }
    co_return push->deviceToken();
}

void PushRouter::setShowPushPrimer(bool show)
{
    if (m_showPushPrimer == show)
        return;
    m_showPushPrimer = show;
    Q_EMIT showPushPrimerChanged();
}

// The guard keeps a repeated write from signalling again. This setter leaves the pending workspace
// alone; openConversation() is the path that drops it.
void PushRouter::setPendingConversationId(std::optional<QString> id)
{
    if (m_pendingConversationId == id)
        return;
    m_pendingConversationId = std::move(id);
    Q_EMIT pendingConversationIdChanged();
}

void PushRouter::setPendingInternalChatId(std::optional<QString> id)
{
    if (m_pendingInternalChatId == id)
        return;
    m_pendingInternalChatId = std::move(id);
    Q_EMIT pendingInternalChatIdChanged();
}

void PushRouter::setPendingCallId(std::optional<QString> id)
{
    if (m_pendingCallId == id)
        return;
    m_pendingCallId = std::move(id);
    Q_EMIT pendingCallIdChanged();
}

void PushRouter::setPendingConversationIdText(const QString& id)
{
    setPendingConversationId(idOrNone(id));
}

void PushRouter::setPendingInternalChatIdText(const QString& id)
{
    setPendingInternalChatId(idOrNone(id));
}

void PushRouter::setPendingCallIdText(const QString& id)
{
    setPendingCallId(idOrNone(id));
}

} // namespace marovelle
