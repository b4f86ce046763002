#include "inboxcontroller.h"

#include "conversations/apichatservice.h"
#include "conversations/chatprefetcher.h"
#include "conversations/conversationendpoints.h"
#include "conversations/inboxviewmodel.h"
#include "foundation/clock.h"
#include "foundation/errorreporting.h"
#include "foundation/loadstate.h"
#include "push/pushrouter.h"
#include "realtime/offlinerealtimehub.h"
#include "foundation/filelistcache.h"
#include "workspace/workspacecontext.h"

using namespace Qt::StringLiterals;

namespace marovelle {

InboxController::InboxController(QObject* parent) : InboxController(MainViewServices{}, parent) {}

InboxController::InboxController(MainViewServices services, QObject* parent)
    : ScreenController(parent)
{
    setMainViewServices(services);
}

InboxController::~InboxController()
{
    m_open.cancel();
    m_loop.cancel();
    m_work.cancel();
}

void InboxController::setServices(MainViewServices services)
{
    setMainViewServices(services);
}

QObject* InboxController::sessionObject() const
{
    return m_session.data();
}

void InboxController::setSessionObject(QObject* session)
{
    setSession(qobject_cast<WorkspaceContext*>(session));
}

void InboxController::setSession(WorkspaceContext* session)
{
    if (m_session == session)
        return;
    if (m_session) {
        disconnect(m_session, nullptr, this, nullptr);
        disconnect(&m_session->pushRouter(), nullptr, this, nullptr);
    }
    m_open.cancel();
    m_loop.cancel();
    m_session = session;
    if (m_session) {
        PushRouter* push = &m_session->pushRouter();
        // Queued: the open run clears the pending id itself, and must not restart its own task from inside.
        connect(push, &PushRouter::pendingConversationIdChanged, this, &InboxController::evaluateOpen,
                Qt::QueuedConnection);
        connect(m_session, &WorkspaceContext::workspaceChanged, this, &InboxController::evaluateOpen, Qt::QueuedConnection);
        // A notification in the foreground: one background refresh of the first page, even mid-sleep.
        connect(push, &PushRouter::inboxRefreshTickChanged, this, [this] {
            if (m_model)
                m_model->beginRefresh();
        });
    }
    Q_EMIT sessionChanged();
    ensureModel();
}

void InboxController::setWorkspaceId(const QString& workspaceId)
{
    if (m_model || workspaceId == m_workspaceId)
        return;
    m_workspaceId = workspaceId;
    ensureModel();
}

void InboxController::ensureModel()
{
    if (m_model || !m_session || m_workspaceId.isEmpty())
        return;
    m_service = makeChatService(*m_session);
    m_model = std::make_shared<InboxViewModel>(m_service, cache(), u"inbox-"_s + m_workspaceId);
    // Clearing the search, by its button or by deleting every character, lists everything again at once.
    connect(m_model.get(), &InboxViewModel::searchChanged, this, [this] {
        if (m_model->search().isEmpty())
            m_model->beginReload();
    });
    Q_EMIT modelChanged();
    restartLoop();
    evaluateOpen();
}

void InboxController::setRegular(bool regular)
{
    if (m_regular == regular)
        return;
    m_regular = regular;
    Q_EMIT regularChanged();
    restartLoop();
}

QStringList InboxController::pathIds() const
{
    QStringList ids;
    for (const Conversation& conversation : m_path)
        ids.append(conversation.id);
    return ids;
}

void InboxController::open(const QString& conversationId)
{
    if (!m_model)
        return;
    for (const Conversation& conversation : m_model->conversations()) {
        if (conversation.id != conversationId)
            continue;
        if (m_regular) {
            m_selected = conversation;
            Q_EMIT selectedChanged();
        } else {
            m_path.append(conversation);
            Q_EMIT pathChanged();
        }
        return;
    }
}

void InboxController::popTo(int depth)
{
    if (depth < 0 || depth >= m_path.size())
        return;
    m_path.resize(depth);
    Q_EMIT pathChanged();
}

void InboxController::submitSearch()
{
    if (m_model)
        m_model->beginReload();
}

void InboxController::chooseStatus(const QString& status)
{
    if (!m_model)
        return;
    // The model leaves an equal status alone; the screen's chip reloads all the same.
    if (m_model->statusText() == status)
        m_model->beginReload();
    else
        m_model->setStatusText(status);
}

void InboxController::retry()
{
    if (m_model)
        m_model->beginReload();
}

void InboxController::rowShown(const QString& conversationId)
{
    if (m_model && !m_model->conversations().isEmpty() && m_model->conversations().last().id == conversationId)
        m_model->beginLoadMore();
}

void InboxController::restartLoop()
{
    if (!m_model || !m_session) {
        m_loop.cancel();
        return;
    }
    const LoopKey key{scenePhase(), m_regular};
    m_loop.run(key, [this, phase = scenePhase(), model = m_model]() { return inboxLoop(phase, model); });
}

QCoro::Task<> InboxController::inboxLoop(ScenePhase phase, std::shared_ptr<InboxViewModel> model)
{
    if (phase != ScenePhase::Active)
        co_return;
    if (model->conversations().isEmpty())
        co_await model->reload();
    else
        co_await model->refreshInBackground();
    CancelScope::throwIfCancelled();
    if (m_session && !m_session->inboxLoaded()) {
        // Set after a failed first load too: the deferred start-up and the feed loop only wait for it.
        m_session->setInboxLoaded(true);
        // The prefetch outlives this loop and the screen; it ends with the session.
        m_session->launch([conversations = model->conversations(), service = m_service, cache = cache()]() {
            return ChatPrefetcher::prefetch(conversations, service, cache, prefetchLimit);
        });
    }
    QList<RealtimeTopic> topics{RealtimeTopic::Conversations};
    std::function<QCoro::Task<>()> turn = [model]() { return model->refreshInBackground(); };
    RealtimeHubControl* realtime = hub();
    co_await refreshLoop(realtime, refreshPeriods, std::move(topics), std::move(turn));
}

void InboxController::evaluateOpen()
{
    if (!m_session || !m_model)
        return;
    const std::optional<QString>& pending = m_session->pushRouter().pendingConversationId();
    const std::optional<Workspace>& workspace = m_session->workspace();
    const OpenKey key{pending, workspace ? std::optional<QString>(workspace->id) : std::nullopt};
    if (m_open.key() == key)
        return;
    // A new key cancels the previous run first, which then clears nothing.
    // A pending id without a workspace waits for one: the key changes when it is chosen.
    if (!key.pending || !key.workspace) {
        m_open.cancel();
        return;
    }
    m_open.restart(key, [this, pending = *key.pending]() { return openFromNotification(pending); });
}

QCoro::Task<> InboxController::openFromNotification(QString pending)
{
    Extras extras{{u"conversation"_s, pending}};
    auto openFromNotificationCall = reported(
        u"InboxView.openFromNotification"_s,
        [api = &m_session->api(), pending] { return chatapi::conversation(*api, pending); }, std::move(extras));
    const std::optional<Conversation> fetched = co_await std::move(openFromNotificationCall);
    if (!m_session)
        co_return;
    if (fetched)
        show(*fetched);
    PushRouter& push = m_session->pushRouter();
    // A newer notification set meanwhile stays for the run its change starts.
    if (push.pendingConversationId() == pending)
        push.setPendingConversationId(std::nullopt);
}

void InboxController::show(const Conversation& conversation)
{
    if (m_regular) {
        m_selected = conversation;
        Q_EMIT selectedChanged();
    } else {
        m_path = {conversation};
        Q_EMIT pathChanged();
    }
}

ListCache* InboxController::cache() const
{
    return services().cache ? services().cache : &FileListCache::shared();
}

} // namespace marovelle
