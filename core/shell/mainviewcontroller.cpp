/*
 * Decides what the signed-in window shows and which long-lived loops run behind it. The session,
 * the services and the scene phase all lead to evaluate(), which works out the state, the sidebar
 * entries and the tabs key, and then starts or stops the loops. Each loop runs under a key cut
 * down to what it depends on, so a change restarts only the loops it concerns. The model slots
 * outlast the loops, and their counts come back to the sidebar as badges. Loops are stopped before
 * the services they use are replaced or this object goes away.
 */
#include "mainviewcontroller.h"

#include "announcementnotifier.h"

#include "account/permission.h"
#include "foundation/clock.h"
#include "foundation/shellmodel.h"
#include "realtime/offlinerealtimehub.h"
#include "realtime/refreshloop.h"
#include "foundation/filelistcache.h"
#include "session/session.h"
#include "shelllogging.h"

#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(lcShell, "marovelle.shell")

namespace marovelle {

namespace {

const QString chatUse = u"chat:use"_s;
const QString ordersView = u"orders:view"_s;

// Each per-workspace model's property signal and the tab that shows its count, by MainViewController::Model.
struct ModelRole {
    void (MainViewController::*changed)();
    MainViewController::Tab tab;
};
// Rows must stand in the order of Model, because setModel() and updateItems() index them by it. A
// missing row would still compile but hold a null signal pointer.
constexpr std::array<ModelRole, MainViewController::modelCount> modelRoles{{
    {&MainViewController::feedChanged, MainViewController::Tab::Chats},
    {&MainViewController::internalChatsChanged, MainViewController::Tab::InternalChat},
    {&MainViewController::callsChanged, MainViewController::Tab::Customers},
}};

// Read through properties, so QML never takes ownership of them.
QObject* exposed(ShellModel* model)
{
    return model ? model->viewModel() : nullptr;
}

} // namespace

MainViewController::MainViewController(QObject* parent) : MainViewController(MainViewServices{}, parent)
{
}

MainViewController::MainViewController(MainViewServices services, QObject* parent)
    : QObject(parent), m_services(services), m_loopTasks(loops().size())
{
    // Keeps the rule hub() depends on: there is an offline hub whenever no realtime service was
    // given.
    if (!m_services.realtime)
        m_offlineHub = std::make_unique<OfflineRealtimeHub>(clock());
    // With no session no right is granted, so the sidebar starts with Chat, Khách hàng and Hồ sơ.
    updateItems();
}

MainViewController::~MainViewController()
{
    // The loops work on this object, so they are cancelled while all its members still exist.
    stopTasks();
    if (m_session)
        m_session->pushRouter().setOutOfSight(false);
}

void MainViewController::setServices(MainViewServices services)
{
    stopTasks(); // nothing may keep running over the services being replaced
    m_services = services;
    m_offlineHub = m_services.realtime ? nullptr : std::make_unique<OfflineRealtimeHub>(clock());
    // If the shell is shown, this goes through startTasks() again, now over the new services.
    evaluate();
}

// --- Inputs -------------------------------------------------------------------------------------------

QObject* MainViewController::sessionObject() const
{
    return m_session.data();
}

void MainViewController::setSessionObject(QObject* session)
{
    // An object of another type casts to null and so counts as no session.
    setSession(qobject_cast<Session*>(session));
}

void MainViewController::setSession(Session* session)
{
    if (m_session == session)
        return;
    if (m_session) {
        // Both the session and its router were connected, so both are let go; otherwise the
        // previous session could still move the tabs of the new one.
        disconnect(m_session, nullptr, this, nullptr);
        disconnect(&m_session->pushRouter(), nullptr, this, nullptr);
        m_session->pushRouter().setOutOfSight(false);
    }
    m_session = session;
    if (m_session) {
        // These signals can come several at a time, so they go through scheduleEvaluation() and
        // not straight to evaluate().
        for (auto signal : std::initializer_list<void (Session::*)()>{
                 &Session::workspaceChanged, &Session::workspacesChanged, &Session::permissionsChanged,
                 &Session::permissionsPendingChanged, &Session::loadErrorChanged})
            connect(m_session, signal, this, &MainViewController::scheduleEvaluation);
        // The lambdas hold a raw pointer to the router. It is also the sender, so the connections
        // end with it and none can run on a router that is gone.
        const PushRouter* push = &m_session->pushRouter();
        connect(push, &PushRouter::pendingConversationIdChanged, this,
                [this, push] { pendingConversationChanged(push->pendingConversationIdText()); });
        connect(push, &PushRouter::pendingInternalChatIdChanged, this,
                [this, push] { pendingInternalChatChanged(push->pendingInternalChatIdText()); });
        connect(push, &PushRouter::pendingCallIdChanged, this,
                [this, push] { pendingCallChanged(push->pendingCallIdText()); });
        connect(push, &PushRouter::inboxRefreshTickChanged, this, &MainViewController::inboxRefreshRequested);
    }
    Q_EMIT sessionChanged();
    // The new router has not been told about this window yet, so it is told now although neither
    // focus nor phase has changed.
    updateInFront();
    evaluate();
}

void MainViewController::setScenePhase(ScenePhase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    // The phase is part of some loop keys, so evaluating again restarts the loops keyed by it.
    evaluate();
    updateInFront();
}

void MainViewController::setWindowVisibility(QWindow::Visibility visibility)
{
    if (m_visibility == visibility)
        return;
    m_visibility = visibility;
    Q_EMIT windowVisibilityChanged();
    // Visibilities that map to the same phase stop at the early return there, so such a change
    // restarts no loop.
    setScenePhase(scenePhaseOf(visibility));
}

void MainViewController::setWindowActive(bool active)
{
    if (m_windowActive == active)
        return;
    m_windowActive = active;
    Q_EMIT windowActiveChanged();
    updateInFront();
}

// The two receivers get different answers. The notifier needs the focus and an active phase, the
// router only the phase: a window in use but without the focus is not in front for the notifier,
// yet not out of sight for the router.
void MainViewController::updateInFront()
{
    if (m_notifier)
        m_notifier->setWindowActive(inFront());
    // A chat on screen in a window out of use is seen by nobody: its messages are told as well.
    if (m_session)
        m_session->pushRouter().setOutOfSight(m_phase != ScenePhase::Active);
}

void MainViewController::setTab(Tab tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    Q_EMIT tabChanged();
}

QList<int> MainViewController::visitedTabs() const
{
    QList<int> tabs;
    // The set has no fixed order, so the tabs are walked in display order to give a stable list. A
    // new tab has to be added here, or its visits would not be reported.
    for (Tab tab : {Tab::Chats, Tab::InternalChat, Tab::Customers, Tab::Orders, Tab::Profile}) {
        if (m_visited.contains(tab))
            tabs.append(int(tab));
    }
    return tabs;
}

void MainViewController::visit(Tab tab)
{
    if (m_visited.contains(tab))
        return;
    m_visited.insert(tab);
    Q_EMIT visitedChanged();
}

void MainViewController::pendingConversationChanged(const QString& conversationId)
{
    // An empty id has nothing to open, and outside the shell there are no tabs to move between, so
    // both leave the selection alone.
    if (!conversationId.isEmpty() && m_state == State::Shell)
        setTab(Tab::Chats);
}

void MainViewController::pendingInternalChatChanged(const QString& chatId)
{
    if (!chatId.isEmpty() && m_state == State::Shell)
        setTab(Tab::InternalChat);
}

void MainViewController::pendingCallChanged(const QString& callId)
{
    if (!callId.isEmpty() && m_state == State::Shell)
        setTab(Tab::Customers);
}

void MainViewController::inboxRefreshRequested()
{
    // A shared pointer rather than the raw one, so that the reaction has its own share in the feed
    // if a workspace switch replaces the model during the reload.
    const std::shared_ptr<ShellModel> feed = m_models[std::size_t(Model::Feed)].model;
    if (m_state != State::Shell || !feed)
        return;
    m_reactions.launch([feed]() -> QCoro::Task<> { co_await feed->reload(); });
}

// --- What is shown ------------------------------------------------------------------------------------

void MainViewController::scheduleEvaluation()
{
    // Five session signals in one pass of the event loop lead to one evaluation: the first queues
    // it and the other four return here.
    if (m_evaluationPending)
        return;
    m_evaluationPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before evaluating, so that a session change set off by the evaluation can
            // queue the next one.
            m_evaluationPending = false;
            evaluate();
        },
        Qt::QueuedConnection);
}

// The first test that applies decides, so the order matters. A load error shows only while there
// is no workspace; with one selected, the shell stays up in spite of it.
MainViewController::State MainViewController::computeState() const
{
    if (!m_session)
        return State::NoWorkspace;
    if (!m_session->workspace())
        return m_session->loadError() ? State::LoadError : State::NoWorkspace;
    // Not a lack of rights yet: the switch has cleared the previous shop's, and this one's are on their way.
    if (m_session->permissionsPending())
        return State::Loading;
    if (!can(Permission::inboxView))
        return State::NoPermission;
    return State::Shell;
}

bool MainViewController::can(QStringView permission) const
{
    // Without a session every right is refused.
    return m_session && m_session->permissions().can(permission);
}

std::optional<QString> MainViewController::workspaceId() const
{
    if (!m_session || !m_session->workspace())
        return std::nullopt;
    return m_session->workspace()->id;
}

QString MainViewController::workspaceName() const
{
    return m_session && m_session->workspace() ? m_session->workspace()->name : QString();
}

void MainViewController::evaluate()
{
    const State state = computeState();
    if (state != m_state) {
        // Stored before the signal, so that a handler reading state() gets the new value.
        m_state = state;
        Q_EMIT stateChanged();
    }
    updateItems();

    // For a workspace w1 the key is "w1|chat" with the internal chat right and "w1|" without it.
    // The right to view orders is not part of it: gaining or losing that changes the entries but
    // not this key.
    const QString key = workspaceId().value_or(QString()) + (can(chatUse) ? u"|chat"_s : u"|"_s);
    if (key != m_tabsKey) {
        m_tabsKey = key;
        Q_EMIT tabsKeyChanged();
    }

    if (m_state != State::Shell) {
        // Only the tasks end. The models stay in their slots, so a return to the shell in the same
        // workspace can use them again.
        stopTasks();
        return;
    }
    // A tab whose entry went away (its permission withdrawn, or another workspace without it) leaves no
    // screen to show: the selection returns to the conversations.
    if (!m_items.contains(int(m_tab)))
        setTab(Tab::Chats);
    startTasks();
}

// With neither right there are three entries, with both there are five. Badges start at 0 and are
// filled in by updateItems().
QList<SidebarItem> MainViewController::entriesFor(bool canUseInternalChat, bool canViewOrders)
{
    QList<SidebarItem> entries{{int(Tab::Chats), u"Chat"_s, u"bubble.left.and.bubble.right.fill"_s, 0}};
    if (canUseInternalChat)
        entries.append({int(Tab::InternalChat), u"Nội bộ"_s, u"person.3.fill"_s, 0});
    entries.append({int(Tab::Customers), u"Khách hàng"_s, u"person.2.fill"_s, 0});
    if (canViewOrders)
        entries.append({int(Tab::Orders), u"Đơn hàng"_s, u"shippingbox.fill"_s, 0});
    entries.append({int(Tab::Profile), u"Hồ sơ"_s, u"person.crop.circle.fill"_s, 0});
    return entries;
}

void MainViewController::updateItems()
{
    QList<SidebarItem> entries = entriesFor(can(chatUse), can(ordersView));
    for (SidebarItem& entry : entries) {
        // A calls model with a count of 3 puts 3 on the customers entry. Entries without a model
        // keep 0, and a model whose tab is hidden adds nothing.
        for (std::size_t i = 0; i < modelCount; ++i) {
            if (int(modelRoles[i].tab) == entry.tag && m_models[i].model)
                entry.badge = m_models[i].model->count();
        }
    }
    m_items.setItems(entries);
}

// --- Models -------------------------------------------------------------------------------------------

QObject* MainViewController::feedViewModel() const
{
    return exposed(feed());
}

QObject* MainViewController::internalChatsViewModel() const
{
    return exposed(internalChats());
}

QObject* MainViewController::callsViewModel() const
{
    return exposed(calls());
}

ShellModel* MainViewController::ensureModel(Model which, const FeedKey& key,
                                            const std::function<std::shared_ptr<ShellModel>()>& make)
{
    const ModelSlot& slot = m_models[std::size_t(which)];
    // A slot made for w1 is returned as it is for a key of w1; a key of w2 calls make() and
    // replaces it. Without a workspace nothing is made, and the current model, possibly null, is
    // returned.
    if (key.workspace && (!slot.model || slot.workspaceId != *key.workspace))
        setModel(which, make(), *key.workspace);
    return model(which);
}

void MainViewController::setModel(Model which, std::shared_ptr<ShellModel> model, QString workspaceId)
{
    // The badge watch moves from the old model to the new one.
    ModelSlot& slot = m_models[std::size_t(which)];
    if (slot.model)
        disconnect(slot.model.get(), nullptr, this, nullptr);
    // The old model lives until the screens have been told of the new one: a binding that still read it
    // while it went would see an object without properties.
    const std::shared_ptr<ShellModel> previous = std::exchange(slot.model, std::move(model));
    slot.workspaceId = std::move(workspaceId);
    if (slot.model)
        connect(slot.model.get(), &ShellModel::countChanged, this, &MainViewController::updateItems);
    // The badges are brought up to date before the signal, so that screens reacting to it find the
    // new model's count in the sidebar.
    updateItems();
    Q_EMIT(this->*modelRoles[std::size_t(which)].changed)();
}

// --- The loops ----------------------------------------------------------------------------------------

RealtimeHubControl& MainViewController::hub() const
{
    // One of the two always exists, as the constructor and setServices() see to it.
    return m_services.realtime ? *m_services.realtime : *m_offlineHub;
}

Clock& MainViewController::clock() const
{
    return m_services.clock ? *m_services.clock : Clock::system();
}

ListCache& MainViewController::cache() const
{
    return m_services.cache ? *m_services.cache : FileListCache::shared();
}

bool MainViewController::activeIn(const FeedKey& key) const
{
    return key.phase == ScenePhase::Active && key.workspace && m_session;
}

// Cuts the full key down to what the loop depends on and sets the rest to fixed values. When the
// phase goes from active to another one that still listens, a Listening key stays equal and its
// loop runs on, while a WorkspaceAndPhase key changes and its loop restarts.
FeedKey MainViewController::keyFor(Loop::Key kind, const FeedKey& key)
{
    const ScenePhase listening = listensIn(key.phase) ? ScenePhase::Active : ScenePhase::Background;
    switch (kind) {
    case Loop::Key::Listening:
        return FeedKey{std::nullopt, listening};
    case Loop::Key::WorkspaceAndListening:
        return FeedKey{key.workspace, listening};
    case Loop::Key::Workspace:
        // The phase is pinned, so that no change of it restarts a loop that depends on the
        // workspace alone.
        return FeedKey{key.workspace, ScenePhase::Active};
    case Loop::Key::WorkspaceAndPhase:
        break;
    }
    return key;
}

void MainViewController::startTasks()
{
    const FeedKey key{workspaceId(), m_phase};
    const std::vector<Loop>& table = loops();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // A task keeps this pointer for as long as it runs, so the table must outlive the tasks
        // and must not change once built.
        const Loop* loop = &table[i];
        const FeedKey loopKey = keyFor(loop->key, key);
        // Started anew only when its key differs from the running one's.
        m_loopTasks[i].run(loopKey, [this, loop, loopKey] { return runLoop(loop, loopKey); });
    }
}

void MainViewController::stopTasks()
{
    for (KeyedTask<FeedKey>& task : m_loopTasks)
        task.cancel();
}

QCoro::Task<> MainViewController::runLoop(const Loop* loop, FeedKey key)
{
    // The start is awaited before any turn, so what it prepares is ready by then. A result of
    // false, or a row without a turn, ends the loop until its key changes or the tasks are started
    // afresh.
    const bool turns = co_await loop->start(this, key);
    if (!turns || !loop->turn)
        co_return;
    CancelScope::throwIfCancelled();
    if (!loop->wakeTopics.isEmpty()) {
        // Sleeps from the start of each turn, so that what is announced while a turn's requests are on their
        // way (a second message right after the first) brings the next turn instead of waiting a whole period.
        // Named arguments only: GCC 12 destroys temporaries built inside a co_await expression twice.
        std::function<QCoro::Task<>()> turn = [this, loop, key] { return loop->turn(this, key); };
        // The same two periods as in the plain loop below; here they are the longest wait, as a
        // wake topic can end it early.
        const RefreshPeriods periods{loop->connectedPeriod, loop->offlinePeriod};
        co_await refreshLoop(&hub(), periods, loop->wakeTopics, std::move(turn), FirstTurn::AtOnce);
        co_return;
    }
    // The first turn runs at once and the pause follows it.
    for (;;) {
        co_await loop->turn(this, key);
        CancelScope::throwIfCancelled(); // before touching this object again
        // The period is picked when the pause begins. If the connection drops during a pause, that
        // pause still runs its full length and the offline period applies from the next one.
        co_await clock().sleep(hub().connected() ? loop->connectedPeriod : loop->offlinePeriod);
        CancelScope::throwIfCancelled();
    }
}

} // namespace marovelle
