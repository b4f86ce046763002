/*
 * Keeps which chats are open by id and turns a pending notification into an opened chat. Wide, an
 * id becomes the selection; compact, it goes on the path. A session, workspace or pending id
 * change leads to evaluateOpen, which compares a key of pending id and workspace id and starts,
 * restarts or cancels one run. That run awaits the adapter's showPending, then clears the pending
 * id.
 */
#include "chatlistcontroller.h"

#include "push/pushrouter.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

ChatListController::ChatListController(bool reopensSelected, Pending pending, QObject* parent)
    : ScreenController(parent), m_reopensSelected(reopensSelected), m_pending(pending)
{
}

ChatListController::~ChatListController()
{
    // Runs after the adapter's destructor, too late for adapter members a running showPending
    // still uses; hence the adapter's own earlier call.
    leave();
}

WorkspaceContext* ChatListController::session() const
{
    return m_session;
}

QObject* ChatListController::sessionObject() const
{
    return m_session.data();
}

void ChatListController::setSessionObject(QObject* session)
{
    setSession(qobject_cast<WorkspaceContext*>(session));
}

void ChatListController::setSession(WorkspaceContext* session)
{
    if (m_session == session)
        return;
    if (m_session) {
        disconnect(m_session, nullptr, this, nullptr);
        disconnect(&m_session->pushRouter(), nullptr, this, nullptr);
    }
    // Before the session is replaced: a run that went on would compare and clear the pending id in
    // the new session's router.
    m_open.cancel();
    m_session = session;
    // Queued: the open run clears the pending id itself, and must not restart its own task from inside.
    if (m_session) {
        connect(m_session, &WorkspaceContext::workspaceChanged, this, &ChatListController::evaluateOpen, Qt::QueuedConnection);
        connect(&m_session->pushRouter(), m_pending.changed, this, &ChatListController::evaluateOpen,
                Qt::QueuedConnection);
    }
    Q_EMIT sessionChanged();
    sessionSet();
    evaluateOpen();
}

void ChatListController::setRegular(bool regular)
{
    if (m_regular == regular)
        return;
    // Selection and path are not converted into each other, so both can hold ids after a switch.
    m_regular = regular;
    Q_EMIT regularChanged();
    restartLoop();
}

void ChatListController::select(const QString& id)
{
    const bool same = m_selected == id;
    m_selected = id;
    if (!same || m_reopensSelected)
        Q_EMIT selectedChanged();
}

void ChatListController::push(const QString& id)
{
    if (m_regular) {
        select(id);
        return;
    }
    m_path.append(id);
    Q_EMIT pathChanged();
}

void ChatListController::showOnly(const QString& id)
{
    if (m_regular) {
        select(id);
        return;
    }
    m_path = {id};
    Q_EMIT pathChanged();
}

void ChatListController::popTo(int depth)
{
    // With three chats on the path, depth 1 keeps the first and 0 empties it; 3 or more changes
    // nothing.
    if (depth < 0 || depth >= m_path.size())
        return;
    m_path.resize(depth);
    Q_EMIT pathChanged();
}

void ChatListController::remove(const QString& id)
{
    if (const qsizetype at = m_path.lastIndexOf(id); at >= 0) {
        m_path.remove(at);
        Q_EMIT pathChanged();
    }
    if (m_selected == id) {
        m_selected.reset();
        Q_EMIT selectedChanged();
    }
}

std::optional<QString> ChatListController::pendingId() const
{
    // Needs a session: callers check it first.
    return (m_session->pushRouter().*m_pending.id)();
}

void ChatListController::evaluateOpen()
{
    // Readiness is not watched here, so the adapter calls again once its list is there.
    if (!m_session || !ready())
        return;
    const std::optional<Workspace>& workspace = m_session->workspace();
    const OpenKey key{pendingId(), workspace ? std::optional<QString>(workspace->id) : std::nullopt};
    // Another signal with the same ids leaves the run alone, while a different workspace restarts
    // it for the same pending id.
    if (m_open.key() == key)
        return;
    // A new key cancels the previous run first, which then clears nothing. A pending id without a workspace
    // waits for one: the key changes when it is chosen.
    if (!key.pending || !key.workspace) {
        m_open.cancel();
        return;
    }
    m_open.restart(key, [this, pending = *key.pending]() { return openFromNotification(pending); });
}

QCoro::Task<> ChatListController::openFromNotification(QString pending)
{
    auto showing = showPending(pending);
    const bool shown = co_await std::move(showing);
    // The session can go during the wait, so it is checked again before its router is used.
    if (!shown || !m_session)
        co_return;
    // A newer notification set meanwhile stays for the run its change starts.
    if (pendingId() == pending)
        (m_session->pushRouter().*m_pending.set)(std::nullopt);
}

} // namespace marovelle
