/*
 * Joins a session and a workspace id into one inbox model and keeps that model fresh while the
 * window is active. The two may arrive in either order: sessionSet() and setWorkspaceId() both
 * lead to ensureModel(), which waits until it has them and then builds the model once. From there
 * restartLoop() runs inboxLoop(), which loads the list, raises the session's first-load flag with
 * its prefetch and goes on refreshing. Calls from the screen do nothing before the model exists.
 */
#include "inboxcontroller.h"

#include "conversations/apichatservice.h"
#include "conversations/chatprefetcher.h"
#include "conversations/inboxviewmodel.h"
#include "foundation/errorreporting.h"
#include "push/pushrouter.h"
#include "workspace/workspacecontext.h"

using namespace Qt::StringLiterals;

namespace marovelle {

InboxController::InboxController(QObject* parent) : InboxController(MainViewServices{}, parent) {}

InboxController::InboxController(MainViewServices services, QObject* parent)
    : ChatListController(true,
                         {&PushRouter::pendingConversationId, &PushRouter::setPendingConversationId,
                          &PushRouter::pendingConversationIdChanged},
                         parent)
{
    setMainViewServices(services);
}

InboxController::~InboxController()
{
    leave();
    m_loop.cancel();
}

void InboxController::setServices(MainViewServices services)
{
    setMainViewServices(services);
}

void InboxController::sessionSet()
{
    m_loop.cancel();
    if (session()) {
        // A notification in the foreground: one background refresh of the first page, even mid-sleep.
        connect(&session()->pushRouter(), &PushRouter::inboxRefreshTickChanged, this, [this] {
            if (m_model)
                m_model->startRefresh();
        });
    }
    ensureModel();
}

void InboxController::setWorkspaceId(const QString& workspaceId)
{
    // The id may still change until the model is made; after that it is fixed, since the model's
    // cache key was built from it.
    if (m_model || workspaceId == m_workspaceId)
        return;
    m_workspaceId = workspaceId;
    ensureModel();
}

void InboxController::ensureModel()
{
    if (m_model || !session() || m_workspaceId.isEmpty())
        return;
    m_service = makeChatService(*session());
    // Workspace w1 gets the cache key "inbox-w1", which keeps the cached lists of different
    // workspaces apart.
    m_model = std::make_shared<InboxViewModel>(m_service, cache(), u"inbox-"_s + m_workspaceId);
    // Clearing the search, by its button or by deleting every character, lists everything again at once.
    connect(m_model.get(), &InboxViewModel::searchChanged, this, [this] {
        if (m_model->search().isEmpty())
            m_model->startReload();
    });
    Q_EMIT modelChanged();
    restartLoop();
    evaluateOpen();
}

void InboxController::open(const QString& conversationId)
{
    if (m_model && m_model->find(conversationId))
        push(conversationId);
}

void InboxController::submitSearch()
{
    if (m_model)
        m_model->startReload();
}

void InboxController::chooseStatus(const QString& status)
{
    if (!m_model)
        return;
    // The model leaves an equal status alone; the screen's chip reloads all the same.
    if (m_model->statusText() == status)
        m_model->startReload();
    else
        m_model->setStatusText(status);
}

void InboxController::retry()
{
    if (m_model)
        m_model->startReload();
}

void InboxController::rowShown(const QString& conversationId)
{
    // May be called again for the same row; loadMore() itself turns away a call when there is no
    // further page or one is already on its way.
    if (m_model && !m_model->conversations().isEmpty() && m_model->conversations().last().id == conversationId)
        m_model->startLoadMore();
}

void InboxController::restartLoop()
{
    if (!m_model || !session()) {
        m_loop.cancel();
        return;
    }
    // inboxLoop() does not use the size class; it is in the key so that a change of it counts as a
    // different run.
    const LoopKey key{scenePhase(), regular()};
    m_loop.run(key, [this, phase = scenePhase(), model = m_model]() { return inboxLoop(phase, model); });
}

QCoro::Task<> InboxController::inboxLoop(ScenePhase phase, std::shared_ptr<InboxViewModel> model)
{
    if (phase != ScenePhase::Active)
        co_return;
    // An empty list takes the full reload, which shows as loading; rows already there stay on
    // screen during a quiet refresh.
    if (model->conversations().isEmpty())
        co_await model->reload();
    else
        co_await model->refreshInBackground();
    // The session is read again because it may have gone during the wait; the flag keeps this
    // block to once per session.
    if (session() && !session()->inboxLoaded()) {
        // Set after a failed first load too: the deferred start-up and the feed loop only wait for it.
        session()->setInboxLoaded(true);
        // The prefetch outlives this loop and the screen; it ends with the session.
        session()->launch([conversations = model->conversations(), service = m_service, cache = cache()]() {
            return ChatPrefetcher::prefetch(conversations, service, cache, prefetchLimit);
        });
    }
    QList<RealtimeTopic> topics{RealtimeTopic::Conversations};
    std::function<QCoro::Task<>()> turn = [model]() { return model->refreshInBackground(); };
    RealtimeHubControl* realtime = hub();
    co_await refreshLoop(realtime, refreshPeriods, std::move(topics), std::move(turn));
}

QCoro::Task<bool> InboxController::showPending(QString pending)
{
    Extras extras{{u"conversation"_s, pending}};
    auto openFromNotificationCall = reported(
        u"InboxController.openFromNotification"_s,
        [service = m_service, pending] { return service->conversation(pending); }, std::move(extras));
    const std::optional<Conversation> fetched = co_await std::move(openFromNotificationCall);
    // False only when the session went away during the fetch; a failed fetch shows nothing and
    // still answers true.
    if (!session())
        co_return false;
    if (fetched)
        showOnly(fetched->id);
    co_return true;
}

} // namespace marovelle
