#pragma once

#include "ui/screencontroller.h"
#include "conversations/conversation.h"
#include "foundation/cancellation.h"
#include "foundation/keyedtask.h"
#include "realtime/refreshloop.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWindow>

#include <memory>
#include <optional>

namespace marovelle {

class ChatService;
class InboxViewModel;
class WorkspaceContext;

// The chats tab's logic for one workspace, which the inbox screen binds to: the workspace's inbox model
// (made once, over the session's API client and the list cache under "inbox-<workspace>"), the conversation
// open beside the list (wide) or the stack of pushed chats (compact), the inbox refresh loop while the window
// is in use, the first-load flag with its prefetch, the refresh of a notification in the foreground, and the
// opening of the conversation that a notification asks for. The shell makes a new one per workspace.
// (The base is named with its namespace: the QML type registrar finds it by that name.)
class InboxController : public marovelle::ScreenController {
    Q_OBJECT
    Q_MOC_INCLUDE("conversations/inboxviewmodel.h")
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged)
    Q_PROPERTY(QString workspaceId READ workspaceId WRITE setWorkspaceId NOTIFY modelChanged)
    Q_PROPERTY(marovelle::InboxViewModel* model READ model NOTIFY modelChanged)
    Q_PROPERTY(bool regular READ regular WRITE setRegular NOTIFY regularChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectedChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedChanged)
    Q_PROPERTY(QStringList path READ pathIds NOTIFY pathChanged)

public:
    static constexpr RefreshPeriods refreshPeriods{std::chrono::seconds(30), std::chrono::seconds(6)};
    static constexpr int prefetchLimit = 3;

    explicit InboxController(QObject* parent = nullptr);
    InboxController(MainViewServices services, QObject* parent = nullptr);
    ~InboxController() override;

    // Meant for before the session is set (a controller that QML makes gets the engine's services this way).
    void setServices(MainViewServices services);

    WorkspaceContext* session() const { return m_session; }
    void setSession(WorkspaceContext* session);
    QObject* sessionObject() const;
    void setSessionObject(QObject* session);
    QString workspaceId() const { return m_workspaceId; }
    // Once: the model is made for the first workspace given (with the session).
    void setWorkspaceId(const QString& workspaceId);
    InboxViewModel* model() const { return m_model.get(); }

    bool regular() const { return m_regular; }
    // The size class: a change rebuilds the list, so its loop starts again with an immediate refresh.
    void setRegular(bool regular);

    const std::optional<Conversation>& selected() const { return m_selected; }
    QString selectedId() const { return m_selected ? m_selected->id : QString(); }
    bool hasSelection() const { return m_selected.has_value(); }
    const QList<Conversation>& path() const { return m_path; }
    QStringList pathIds() const;

    // A tapped row: beside the list when wide, pushed on the stack when compact.
    Q_INVOKABLE void open(const QString& conversationId);
    // Back navigation on the stack: keeps the first `depth` chats.
    Q_INVOKABLE void popTo(int depth);
    // The search field was submitted.
    Q_INVOKABLE void submitSearch();
    // A status chip was tapped ("" for every status); the selected one reloads again.
    Q_INVOKABLE void chooseStatus(const QString& status);
    // The error state's "Thử lại".
    Q_INVOKABLE void retry();
    // A row came into view: the last one asks for the next page.
    Q_INVOKABLE void rowShown(const QString& conversationId);

Q_SIGNALS:
    void sessionChanged();
    void modelChanged();
    void regularChanged();
    void selectedChanged();
    void pathChanged();

private:
    struct LoopKey {
        ScenePhase phase;
        bool regular;
        bool operator==(const LoopKey&) const = default;
    };
    struct OpenKey {
        std::optional<QString> pending;
        std::optional<QString> workspace;
        bool operator==(const OpenKey&) const = default;
    };

    void ensureModel();
    void restartLoop() override;
    void evaluateOpen();
    // The model comes by value: a run ended by a cancellation unwinds later, after the controller may be gone.
    QCoro::Task<> inboxLoop(ScenePhase phase, std::shared_ptr<InboxViewModel> model);
    QCoro::Task<> openFromNotification(QString pending);
    void show(const Conversation& conversation);
    ListCache* cache() const;

    QPointer<WorkspaceContext> m_session;
    QString m_workspaceId;
    std::shared_ptr<ChatService> m_service;
    std::shared_ptr<InboxViewModel> m_model;
    bool m_regular = true;
    std::optional<Conversation> m_selected;
    QList<Conversation> m_path;

    // Last: cancelled before anything they use goes away.
    CancelScope m_work;
    KeyedTask<LoopKey> m_loop;
    KeyedTask<OpenKey> m_open;
};

} // namespace marovelle
