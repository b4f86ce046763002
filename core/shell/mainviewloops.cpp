// The main view's long-lived loops, one row each. A feature adds its loop here (and, when it keeps a
// per-workspace model, a slot of MainViewController::Model); nothing else in the controller changes.

#include "mainviewcontroller.h"

#include "announcementnotifier.h"
#include "account/permission.h"
#include "calls/calllistfactory.h"
#include "conversations/unreadfeedfactory.h"
#include "foundation/shellmodel.h"
#include "internalchat/internalchatlistfactory.h"
#include "orders/orderstatusloader.h"
#include "printing/printingcontrol.h"
#include "session/session.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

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

} // namespace

const std::vector<MainViewController::Loop>& MainViewController::loops()
{
    using Key = Loop::Key;
    using View = MainViewController;
    static const std::vector<Loop> table{
        // The unread feed, first after the inbox's first load (at most 3 s), then with the workspace list.
        {Key::WorkspaceAndPhase,
         [](View* view, FeedKey key) -> QCoro::Task<bool> {
             if (!view->activeIn(key))
                 co_return false;
             if (UnreadFeedFactory* factory = view->m_services.unreadFeed) {
                 APIClient* api = &view->m_session->api();
                 view->ensureModel(Model::Feed, key, [factory, api] { return factory->makeUnreadFeed(api); });
             }
             co_await view->m_session->waitForInboxFirstLoad(inboxFirstLoadWait);
             co_return true;
         },
         [](View* view, FeedKey) -> QCoro::Task<> {
             if (const std::shared_ptr<ShellModel> feed = view->m_models[std::size_t(Model::Feed)].model) {
                 co_await feed->reload();
                 CancelScope::throwIfCancelled(); // before touching the view again
             }
             co_await view->m_session->refreshWorkspaces(workspaceRefreshInterval);
         },
         sleepConnected, feedSleepOffline, {RealtimeTopic::Conversations}},

        // The internal chat list, for members who may use the internal chat.
        {Key::WorkspaceAndPhase,
         [](View* view, FeedKey key) -> QCoro::Task<bool> {
             if (!view->activeIn(key) || !view->can(chatUse))
                 co_return false;
             if (InternalChatListFactory* factory = view->m_services.internalChatList) {
                 APIClient* api = &view->m_session->api();
                 ListCache* cache = &view->cache();
                 const QString cacheKey = u"internal-"_s + *key.workspace;
                 view->ensureModel(Model::InternalChats, key, [factory, api, cache, cacheKey] {
                     return factory->makeInternalChatList(api, cache, cacheKey);
                 });
             }
             co_return view->internalChats() != nullptr;
         },
         [](View* view, FeedKey) -> QCoro::Task<> {
             const std::shared_ptr<ShellModel> model = view->m_models[std::size_t(Model::InternalChats)].model;
             co_await model->reload();
         },
         sleepConnected, internalSleepOffline, {RealtimeTopic::InternalChat}},

        // The hotline call list. The call log has no realtime topic: it is polled.
        {Key::WorkspaceAndPhase,
         [](View* view, FeedKey key) -> QCoro::Task<bool> {
             if (!view->activeIn(key) || !view->can(Permission::inboxView))
                 co_return false;
             if (CallListFactory* factory = view->m_services.callList) {
                 APIClient* api = &view->m_session->api();
                 view->ensureModel(Model::Calls, key, [factory, api] { return factory->makeCallList(api); });
             }
             co_return view->calls() != nullptr;
         },
         [](View* view, FeedKey) -> QCoro::Task<> {
             const std::shared_ptr<ShellModel> model = view->m_models[std::size_t(Model::Calls)].model;
             co_await model->reload();
         },
         callPeriod, callPeriod, {}},

        // The realtime connection, while the window listens; it returns only when cancelled.
        {Key::Listening,
         [](View* view, FeedKey key) -> QCoro::Task<bool> {
             if (key.phase == ScenePhase::Active && view->m_session)
                 co_await view->hub().run(&view->m_session->api());
             co_return false;
         },
         nullptr, {}, {}, {}},

        // Desktop notifications from the hub's announcements while the window is not in front (minimised
        // included): no remote push reaches this platform, so the gateway is the only messenger. Only where
        // notifications can be shown.
        {Key::WorkspaceAndListening,
         [](View* view, FeedKey key) -> QCoro::Task<bool> {
             if (!view->activeIn(key) || !view->m_session->pushRouter().coordinator())
                 co_return false;
             const auto notifier =
                 std::make_shared<AnnouncementNotifier>(*view->m_session, *key.workspace, view->can(chatUse));
             notifier->setWindowActive(view->inFront());
             // Undone however the loop ends, unless a newer run took over. Cancelled work may unwind after the
             // view is gone; the hub, which outlives it, only ever holds the notifier weakly.
             struct Listening {
                 QPointer<View> view;
                 AnnouncementNotifier* notifier;
                 ~Listening()
                 {
                     if (!view || view->m_notifier != notifier)
                         return;
                     view->hub().setAnnouncementHandler({});
                     view->m_notifier = nullptr;
                 }
             } listening{view, notifier.get()};
             view->m_notifier = notifier.get();
             view->hub().setAnnouncementHandler([weak = std::weak_ptr(notifier)](const RealtimeEvent& event) {
                 if (const auto alive = weak.lock())
                     alive->announce(event);
             });
             co_await notifier->run();
             co_return false;
         },
         nullptr, {}, {}, {}},

        // The hub accepts the selected workspace's events.
        {Key::Workspace,
         [](View* view, FeedKey key) -> QCoro::Task<bool> {
             view->hub().use(key.workspace);
             co_return false;
         },
         nullptr, {}, {}, {}},

        // Remote printing: the job handler, the device's registration, then its heartbeat.
        {Key::WorkspaceAndPhase,
         [](View* view, FeedKey key) -> QCoro::Task<bool> {
             if (!view->activeIn(key) || !view->m_services.printing)
                 co_return false;
             APIClient* api = &view->m_session->api();
             PrintingControl* printing = view->m_services.printing;
             view->hub().setPrintJobHandler(
                 [printing, api](const PrintJobEvent& event) { printing->handle(event, api); });
             printing->use(key.workspace, view->workspaceName());
             // Read after use(): the setting saved for this workspace, not the previous one's.
             const bool enabled = printing->allowRemotePrint();
             co_await printing->sync(api, enabled);
             CancelScope::throwIfCancelled();
             co_await printing->heartbeatLoop(api);
             co_return false;
         },
         nullptr, {}, {}, {}},

        // The workspace's order statuses, once.
        {Key::Workspace,
         [](View* view, FeedKey key) -> QCoro::Task<bool> {
             if (view->m_session && view->m_services.orderStatuses)
                 co_await view->m_services.orderStatuses->load(&view->m_session->api(), key.workspace, false);
             co_return false;
         },
         nullptr, {}, {}, {}},

        // Automatic printing of paid orders.
        {Key::WorkspaceAndPhase,
         [](View* view, FeedKey key) -> QCoro::Task<bool> {
             if (view->activeIn(key) && view->m_services.printing) {
                 co_await view->m_services.printing->autoPrintLoop(&view->m_session->api(), key.workspace,
                                                                    view->workspaceName(), view->can(ordersView));
             }
             co_return false;
         },
         nullptr, {}, {}, {}},
    };
    return table;
}

} // namespace marovelle
