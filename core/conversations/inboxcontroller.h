#pragma once

#include "chat/chatlistcontroller.h"
#include "conversations/conversation.h"
#include "realtime/refreshloop.h"

#include <memory>

namespace marovelle {

class ChatService;
class InboxViewModel;

// The chats tab's logic for one workspace, which the inbox screen binds to, on the kit's ChatListController
// (the open conversations and the one a notification asks for): the workspace's inbox model (made once, over
// the session's API client and the list cache under "inbox-<workspace>"), the inbox refresh loop while the
// window is in use, the first-load flag with its prefetch and the refresh of a notification in the
// foreground. The shell makes a new one per workspace.
// (The base is named with its namespace: the QML type registrar finds it by that name.)
class InboxController : public marovelle::ChatListController {
    Q_OBJECT
    Q_MOC_INCLUDE("conversations/inboxviewmodel.h")
    Q_PROPERTY(QString workspaceId READ workspaceId WRITE setWorkspaceId NOTIFY modelChanged)
    Q_PROPERTY(marovelle::InboxViewModel* model READ model NOTIFY modelChanged)

public:
    static constexpr RefreshPeriods refreshPeriods{std::chrono::seconds(30), std::chrono::seconds(6)};
    static constexpr int prefetchLimit = 3;

    explicit InboxController(QObject* parent = nullptr);
    InboxController(MainViewServices services, QObject* parent = nullptr);
    ~InboxController() override;

    // Meant for before the session is set (a controller that QML makes gets the engine's services this way).
    void setServices(MainViewServices services);

    QString workspaceId() const { return m_workspaceId; }
    // Once: the model is made for the first workspace given (with the session).
    void setWorkspaceId(const QString& workspaceId);
    InboxViewModel* model() const { return m_model.get(); }

    // A tapped row: beside the list when wide (again when it is there already, which makes its screen anew),
    // pushed on the stack when compact. A size class change rebuilds the list, so its loop starts again with an
    // immediate refresh.
    Q_INVOKABLE void open(const QString& conversationId);
    // The search field was submitted.
    Q_INVOKABLE void submitSearch();
    // A status chip was tapped ("" for every status); the selected one reloads again.
    Q_INVOKABLE void chooseStatus(const QString& status);
    // The error state's "Thử lại".
    Q_INVOKABLE void retry();
    // A row came into view: the last one asks for the next page.
    Q_INVOKABLE void rowShown(const QString& conversationId);

Q_SIGNALS:
    void modelChanged();

private:
    struct LoopKey {
        ScenePhase phase;
        bool regular;
        bool operator==(const LoopKey&) const = default;
    };

    void ensureModel();
    void restartLoop() override;
    // The model comes by value: a run ended by a cancellation unwinds later, after the controller may be gone.
    QCoro::Task<> inboxLoop(ScenePhase phase, std::shared_ptr<InboxViewModel> model);
    bool ready() const override { return bool(m_model); }
    QCoro::Task<bool> showPending(QString id) override;
    void sessionSet() override;

    QString m_workspaceId;
    std::shared_ptr<ChatService> m_service;
    std::shared_ptr<InboxViewModel> m_model;

    // Last: cancelled before anything it uses goes away.
    KeyedTask<LoopKey> m_loop;
};

} // namespace marovelle
