#include "mainviewcontroller.h"

#include "account/permission.h"
#include "foundation/clock.h"
#include "calls/calllistfactory.h"
#include "conversations/unreadfeedfactory.h"
#include "foundation/shellmodel.h"
#include "internalchat/internalchatlistfactory.h"
#include "orders/orderstatusloader.h"
#include "printing/printingcontrol.h"
#include "realtime/offlinerealtimehub.h"
#include "session/filelistcache.h"
#include "session/session.h"
#include "shelllogging.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(lcShell, "marovelle.shell")

namespace marovelle {

namespace {

const QString chatUse = u"chat:use"_s;
const QString ordersView = u"orders:view"_s;

constexpr std::chrono::milliseconds sleepConnected = 30s;
constexpr std::chrono::milliseconds feedSleepOffline = 8s;
constexpr std::chrono::milliseconds internalSleepOffline = 8s;
constexpr std::chrono::milliseconds callPeriod = 5s;
constexpr std::chrono::milliseconds inboxFirstLoadWait = 3s;
constexpr double workspaceRefreshInterval = 60; // seconds

// Read through properties, so QML never takes ownership of them.
QObject* exposed(const std::shared_ptr<ShellModel>& model)
{
    return model ? model->viewModel() : nullptr;
}

} // namespace

MainViewController::MainViewController(QObject* parent) : MainViewController(MainViewServices{}, parent)
{
}

MainViewController::MainViewController(MainViewServices services, QObject* parent)
    : QObject(parent), m_services(services)
{
    if (!m_services.realtime)
        m_offlineHub = std::make_unique<OfflineRealtimeHub>(clock());
    updateItems();
}

MainViewController::~MainViewController()
{
    stopTasks();
}

void MainViewController::setServices(MainViewServices services)
{
    stopTasks(); // nothing may keep running over the services being replaced
    m_services = services;
    m_offlineHub = m_services.realtime ? nullptr : std::make_unique<OfflineRealtimeHub>(clock());
    evaluate();
}

// --- Inputs -------------------------------------------------------------------------------------------

QObject* MainViewController::sessionObject() const
{
    return m_session.data();
}

void MainViewController::setSessionObject(QObject* session)
{
    setSession(qobject_cast<Session*>(session));
}

void MainViewController::setSession(Session* session)
{
    if (m_session == session)
        return;
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    if (m_session) {
        for (auto signal : {&Session::workspaceChanged, &Session::workspacesChanged, &Session::permissionsChanged,
                            &Session::loadErrorChanged})
            connect(m_session, signal, this, &MainViewController::scheduleEvaluation);
        connect(m_session, &Session::pendingConversationIDChanged, this,
                [this] { pendingConversationChanged(m_session->pendingConversationIDText()); });
        connect(m_session, &Session::pendingInternalChatIDChanged, this,
                [this] { pendingInternalChatChanged(m_session->pendingInternalChatIDText()); });
        connect(m_session, &Session::pendingCallIDChanged, this,
                [this] { pendingCallChanged(m_session->pendingCallIDText()); });
        connect(m_session, &Session::inboxRefreshTickChanged, this, &MainViewController::inboxRefreshRequested);
    }
    Q_EMIT sessionChanged();
    evaluate();
}

void MainViewController::setScenePhase(ScenePhase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    evaluate();
}

void MainViewController::setWindowVisibility(QWindow::Visibility visibility)
{
    if (m_visibility == visibility)
        return;
    m_visibility = visibility;
    Q_EMIT windowVisibilityChanged();
    setScenePhase(scenePhaseOf(visibility));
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
    if (m_state != State::Shell || !m_feed)
        return;
    std::shared_ptr<ShellModel> feed = m_feed;
    m_reactions.launch([feed]() -> QCoro::Task<> { co_await feed->reload(); });
}

// --- What is shown ------------------------------------------------------------------------------------

void MainViewController::scheduleEvaluation()
{
    if (m_evaluationPending)
        return;
    m_evaluationPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_evaluationPending = false;
            evaluate();
        },
        Qt::QueuedConnection);
}

MainViewController::State MainViewController::computeState() const
{
    if (!m_session)
        return State::NoWorkspace;
    if (!m_session->workspace())
        return m_session->loadError() ? State::LoadError : State::NoWorkspace;
    if (!can(Permission::inboxView))
        return State::NoPermission;
    return State::Shell;
}

bool MainViewController::can(QStringView permission) const
{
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
        m_state = state;
        Q_EMIT stateChanged();
    }
    updateItems();

    const QString key = workspaceId().value_or(QString()) + (can(chatUse) ? u"|chat"_s : u"|"_s);
    if (key != m_tabsKey) {
        m_tabsKey = key;
        Q_EMIT tabsKeyChanged();
    }

    if (m_state != State::Shell) {
        stopTasks();
        return;
    }
    // A tab whose entry went away (its permission withdrawn, or another workspace without it) leaves no
    // screen to show: the selection returns to the conversations.
    if (!m_items.contains(int(m_tab)))
        setTab(Tab::Chats);
    startTasks();
}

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
        switch (Tab(entry.tag)) {
        case Tab::Chats:
            entry.badge = m_feed ? m_feed->count() : 0;
            break;
        case Tab::InternalChat:
            entry.badge = m_internalChats ? m_internalChats->count() : 0;
            break;
        case Tab::Customers:
            entry.badge = m_calls ? m_calls->count() : 0;
            break;
        default:
            break;
        }
    }
    m_items.setItems(entries);
}

// --- Models -------------------------------------------------------------------------------------------

QObject* MainViewController::feedViewModel() const
{
    return exposed(m_feed);
}

QObject* MainViewController::internalChatsViewModel() const
{
    return exposed(m_internalChats);
}

QObject* MainViewController::callsViewModel() const
{
    return exposed(m_calls);
}

void MainViewController::replaceModel(std::shared_ptr<ShellModel>& slot, QString& slotKey,
                                      std::shared_ptr<ShellModel> model, QString workspaceId)
{
    if (slot)
        disconnect(slot.get(), nullptr, this, nullptr);
    slot = std::move(model);
    slotKey = std::move(workspaceId);
    if (slot)
        connect(slot.get(), &ShellModel::countChanged, this, &MainViewController::updateItems);
    updateItems();
}

void MainViewController::setFeed(std::shared_ptr<ShellModel> model, QString workspaceId)
{
    replaceModel(m_feed, m_feedKey, std::move(model), std::move(workspaceId));
    Q_EMIT feedChanged();
}

void MainViewController::setInternalChats(std::shared_ptr<ShellModel> model, QString workspaceId)
{
    replaceModel(m_internalChats, m_internalChatsKey, std::move(model), std::move(workspaceId));
    Q_EMIT internalChatsChanged();
}

void MainViewController::setCalls(std::shared_ptr<ShellModel> model, QString workspaceId)
{
    replaceModel(m_calls, m_callsKey, std::move(model), std::move(workspaceId));
    Q_EMIT callsChanged();
}

// --- The loops ----------------------------------------------------------------------------------------

RealtimeHubControl& MainViewController::hub() const
{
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

void MainViewController::startTasks()
{
    const FeedKey key{workspaceId(), m_phase};
    // Started anew only when their key differs from the running one's.
    m_feedTask.run(key, [this, key] { return feedLoop(key); });
    m_internalChatTask.run(key, [this, key] { return internalChatLoop(key); });
    m_callTask.run(key, [this, key] { return callLoop(key); });
    m_realtimeTask.run(m_phase, [this, phase = m_phase] { return realtimeConnection(phase); });
    m_realtimeWorkspaceTask.run(key.workspace, [this, id = key.workspace]() -> QCoro::Task<> {
        hub().use(id);
        co_return;
    });
    m_remotePrintTask.run(key, [this, key] { return remotePrintTask(key); });
    m_orderStatusTask.run(key.workspace, [this, id = key.workspace] { return orderStatusTask(id); });
    m_autoPrintTask.run(key, [this, key] { return autoPrintTask(key); });
}

void MainViewController::stopTasks()
{
    m_feedTask.cancel();
    m_internalChatTask.cancel();
    m_callTask.cancel();
    m_realtimeTask.cancel();
    m_realtimeWorkspaceTask.cancel();
    m_remotePrintTask.cancel();
    m_orderStatusTask.cancel();
    m_autoPrintTask.cancel();
}

QCoro::Task<> MainViewController::feedLoop(FeedKey key)
{
    if (key.phase != ScenePhase::Active || !key.workspace || !m_session)
        co_return;
    if ((!m_feed || m_feedKey != *key.workspace) && m_services.unreadFeed)
        setFeed(m_services.unreadFeed->makeUnreadFeed(&m_session->api()), *key.workspace);
    co_await m_session->waitForInboxFirstLoad(inboxFirstLoadWait);
    CancelScope::throwIfCancelled();
    for (;;) {
        CancelScope::throwIfCancelled();
        if (const std::shared_ptr<ShellModel> feed = m_feed) {
            co_await feed->reload();
            CancelScope::throwIfCancelled(); // before touching this object again
        }
        co_await m_session->refreshWorkspaces(workspaceRefreshInterval);
        CancelScope::throwIfCancelled();
        const std::chrono::milliseconds period = hub().connected() ? sleepConnected : feedSleepOffline;
        const QList<RealtimeTopic> topics{RealtimeTopic::Conversations};
        co_await hub().sleep(period, topics);
    }
}

QCoro::Task<> MainViewController::internalChatLoop(FeedKey key)
{
    if (key.phase != ScenePhase::Active || !key.workspace || !m_session || !can(chatUse))
        co_return;
    if ((!m_internalChats || m_internalChatsKey != *key.workspace) && m_services.internalChatList) {
        setInternalChats(m_services.internalChatList->makeInternalChatList(&m_session->api(), &cache(), u"internal-"_s + *key.workspace),
                         *key.workspace);
    }
    const std::shared_ptr<ShellModel> model = m_internalChats;
    if (!model)
        co_return;
    for (;;) {
        CancelScope::throwIfCancelled();
        co_await model->reload();
        CancelScope::throwIfCancelled(); // before touching this object again
        const std::chrono::milliseconds period = hub().connected() ? sleepConnected : internalSleepOffline;
        const QList<RealtimeTopic> topics{RealtimeTopic::InternalChat};
        co_await hub().sleep(period, topics);
    }
}

QCoro::Task<> MainViewController::callLoop(FeedKey key)
{
    if (key.phase != ScenePhase::Active || !key.workspace || !m_session || !can(Permission::inboxView))
        co_return;
    if ((!m_calls || m_callsKey != *key.workspace) && m_services.callList)
        setCalls(m_services.callList->makeCallList(&m_session->api()), *key.workspace);
    const std::shared_ptr<ShellModel> model = m_calls;
    if (!model)
        co_return;
    for (;;) {
        CancelScope::throwIfCancelled();
        co_await model->reload();
        CancelScope::throwIfCancelled(); // before touching this object again
        // The call log has no realtime topic: it is polled.
        co_await clock().sleep(callPeriod);
    }
}

QCoro::Task<> MainViewController::realtimeConnection(ScenePhase phase)
{
    if (phase != ScenePhase::Active || !m_session)
        co_return;
    co_await hub().run(&m_session->api());
}

QCoro::Task<> MainViewController::remotePrintTask(FeedKey key)
{
    if (key.phase != ScenePhase::Active || !key.workspace || !m_session || !m_services.printing)
        co_return;
    APIClient* api = &m_session->api();
    PrintingControl* printing = m_services.printing;
    hub().setPrintJobHandler([printing, api](const PrintJobEvent& event) { printing->handle(event, api); });
    printing->use(key.workspace, workspaceName());
    // Read after use(): the setting saved for this workspace, not the previous one's.
    const bool enabled = printing->allowRemotePrint();
    co_await printing->sync(api, enabled);
    CancelScope::throwIfCancelled();
    co_await printing->heartbeatLoop(api);
}

QCoro::Task<> MainViewController::autoPrintTask(FeedKey key)
{
    if (key.phase != ScenePhase::Active || !key.workspace || !m_session || !m_services.printing)
        co_return;
    co_await m_services.printing->autoPrintLoop(&m_session->api(), key.workspace, workspaceName(), can(ordersView));
}

QCoro::Task<> MainViewController::orderStatusTask(std::optional<QString> workspaceId)
{
    if (!m_session || !m_services.orderStatuses)
        co_return;
    co_await m_services.orderStatuses->load(&m_session->api(), std::move(workspaceId), false);
}

} // namespace marovelle
