#pragma once

#include "feedkey.h"
#include "foundation/cancellation.h"
#include "foundation/keyedtask.h"
#include "ui/mainviewservices.h"
#include "realtime/realtimehubcontrol.h"
#include "sidebaritemmodel.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWindow>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace marovelle {

class AnnouncementNotifier;
class OfflineRealtimeHub;
class Session;
class ShellModel;

// The signed-in window's logic, which the main view binds to: which state it shows (a load error, no
// workspace, the rights of a workspace just switched to still being read, no permission, or the navigation
// shell), the tabs the member may see with their badges, the
// selected tab and the tabs visited so far, the key that rebuilds the shell, and the long-lived work of the
// signed-in window.
//
// The loops exist only while the shell is shown. They come from one table (loops(), mainviewloops.cpp): five
// are keyed by the selected workspace and the scene phase (the unread feed with the workspace refresh, the
// internal chat list, the hotline call list, the remote-print wiring and automatic printing) and run only
// while it is active; the realtime connection is keyed by whether the window listens (every phase but the
// background: a minimised window still hears and tells, scenephase.h), the desktop notifications by the
// workspace and that; telling the hub the workspace and loading the order statuses by the workspace alone.
// Each checks its guards once when it starts; a change of its key cancels it and starts it again. A restart reuses the per-workspace models as long as they belong to the selected workspace. A
// feature adds its loop as one row of that table and, when it has one, its per-workspace model as a slot of
// Model (with the property screens read it by).
//
// Session changes are applied once per pass of the event loop, so that a workspace switch (which replaces
// the workspace and clears the permissions in one go) is seen as one change, never half done.
class MainViewController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged)
    Q_PROPERTY(QWindow::Visibility windowVisibility READ windowVisibility WRITE setWindowVisibility NOTIFY
                   windowVisibilityChanged)
    // Whether the window has the focus: announcements that arrive while it has not, or while the window is
    // out of use, become desktop notifications.
    Q_PROPERTY(bool windowActive READ windowActive WRITE setWindowActive NOTIFY windowActiveChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(Tab tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(QString tabsKey READ tabsKey NOTIFY tabsKeyChanged)
    Q_PROPERTY(marovelle::SidebarItemModel* items READ items CONSTANT)
    Q_PROPERTY(QList<int> visited READ visitedTabs NOTIFY visitedChanged)
    Q_PROPERTY(QObject* feed READ feedViewModel NOTIFY feedChanged)
    Q_PROPERTY(QObject* internalChats READ internalChatsViewModel NOTIFY internalChatsChanged)
    Q_PROPERTY(QObject* calls READ callsViewModel NOTIFY callsChanged)
    Q_PROPERTY(bool hasModels READ hasModels CONSTANT)

public:
    enum class State { LoadError, NoWorkspace, NoPermission, Shell, Loading };
    Q_ENUM(State)
    // In display order.
    enum class Tab { Chats, InternalChat, Customers, Orders, Profile };
    Q_ENUM(Tab)

    // Without services until setServices(): every later feature's loop ends at once.
    explicit MainViewController(QObject* parent = nullptr);
    MainViewController(MainViewServices services, QObject* parent = nullptr);

    // Replaces the services. Meant for before the session is set: a controller that QML makes gets the
    // application's services this way before its properties are assigned.
    void setServices(MainViewServices services);
    ~MainViewController() override;

    Session* session() const { return m_session; }
    void setSession(Session* session);
    QObject* sessionObject() const;
    void setSessionObject(QObject* session);

    ScenePhase scenePhase() const { return m_phase; }
    void setScenePhase(ScenePhase phase);
    QWindow::Visibility windowVisibility() const { return m_visibility; }
    void setWindowVisibility(QWindow::Visibility visibility);
    bool windowActive() const { return m_windowActive; }
    void setWindowActive(bool active);

    State state() const { return m_state; }
    Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    QString tabsKey() const { return m_tabsKey; }
    SidebarItemModel* items() { return &m_items; }
    QList<int> visitedTabs() const;
    // The wide layout records every tab it shows, so that a screen, once built, stays alive behind the others.
    Q_INVOKABLE void visit(marovelle::MainViewController::Tab tab);

    // The per-workspace models: each has a slot, the signal of its property and the tab of its badge.
    enum class Model { Feed, InternalChats, Calls };
    static constexpr std::size_t modelCount = 3;

    ShellModel* model(Model which) const { return m_models[std::size_t(which)].model.get(); }
    ShellModel* feed() const { return model(Model::Feed); }
    ShellModel* internalChats() const { return model(Model::InternalChats); }
    ShellModel* calls() const { return model(Model::Calls); }
    QObject* feedViewModel() const;
    QObject* internalChatsViewModel() const;
    QObject* callsViewModel() const;
    bool hasModels() const
    {
        return m_services.unreadFeed || m_services.internalChatList || m_services.callList;
    }

    // The tabs a member with these rights sees, in order, each with its title and symbol.
    static QList<SidebarItem> entriesFor(bool canUseInternalChat, bool canViewOrders);

public Q_SLOTS:
    // An opened notification left something to show (the push router's pending ids): each moves the selection
    // to the tab of the screen that opens it.
    void pendingConversationChanged(const QString& conversationId);
    void pendingInternalChatChanged(const QString& chatId);
    void pendingCallChanged(const QString& callId);
    // A notification arrived while the window is in front: refresh the unread feed now.
    void inboxRefreshRequested();

Q_SIGNALS:
    void sessionChanged();
    void windowVisibilityChanged();
    void windowActiveChanged();
    void stateChanged();
    void tabChanged();
    void tabsKeyChanged();
    void visitedChanged();
    void feedChanged();
    void internalChatsChanged();
    void callsChanged();

private:
    // One long-lived loop of the main view: what restarts it, its start (the guards, what it prepares, and
    // for a loop without turns the whole work), its turn, and the pause between turns by connection state,
    // which an event of one of its topics ends early (no topics: a plain clock wait).
    struct Loop {
        // Listening: the phase as far as listening goes, Active in every phase that listens (listensIn()).
        enum class Key { WorkspaceAndPhase, Listening, WorkspaceAndListening, Workspace };
        using Start = QCoro::Task<bool> (*)(MainViewController* view, FeedKey key);
        using Turn = QCoro::Task<> (*)(MainViewController* view, FeedKey key);

        Key key = Key::WorkspaceAndPhase;
        Start start = nullptr; // false: no turns under this key
        Turn turn = nullptr;   // null: the loop ends after its start
        std::chrono::milliseconds connectedPeriod{0};
        std::chrono::milliseconds offlinePeriod{0};
        QList<RealtimeTopic> wakeTopics;
    };
    struct ModelSlot {
        std::shared_ptr<ShellModel> model;
        QString workspaceId; // the workspace it was made for
    };

    // In start order.
    static const std::vector<Loop>& loops();
    static FeedKey keyFor(Loop::Key kind, const FeedKey& key);
    QCoro::Task<> runLoop(const Loop* loop, FeedKey key);
    // Whether the per-workspace loops may run under the key at all.
    bool activeIn(const FeedKey& key) const;
    // The member sees the window: it has the focus and is in use. What arrives otherwise is told.
    bool inFront() const { return m_windowActive && m_phase == ScenePhase::Active; }
    // Tells the notifier and the push router whether the member sees the window.
    void updateInFront();
    // Makes the model of the slot anew unless it belongs to the key's workspace already; returns it.
    ShellModel* ensureModel(Model which, const FeedKey& key, const std::function<std::shared_ptr<ShellModel>()>& make);
    void setModel(Model which, std::shared_ptr<ShellModel> model, QString workspaceId);

    void scheduleEvaluation();
    void evaluate();
    State computeState() const;
    bool can(QStringView permission) const;
    std::optional<QString> workspaceId() const;
    QString workspaceName() const;
    void updateItems();
    void startTasks();
    void stopTasks();
    RealtimeHubControl& hub() const;
    Clock& clock() const;
    ListCache& cache() const;


    MainViewServices m_services;
    std::unique_ptr<OfflineRealtimeHub> m_offlineHub;
    QPointer<Session> m_session;
    QWindow::Visibility m_visibility = QWindow::Windowed;
    ScenePhase m_phase = ScenePhase::Active;
    bool m_windowActive = true;
    AnnouncementNotifier* m_notifier = nullptr; // while its loop runs
    State m_state = State::NoWorkspace;
    Tab m_tab = Tab::Chats;
    QSet<Tab> m_visited{Tab::Chats};
    QString m_tabsKey;
    SidebarItemModel m_items;
    bool m_evaluationPending = false;

    std::array<ModelSlot, modelCount> m_models;

    // Last: cancelled before anything they use goes away.
    CancelScope m_reactions;
    std::vector<KeyedTask<FeedKey>> m_loopTasks; // one per row of loops(), in its order
};

} // namespace marovelle
