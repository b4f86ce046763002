#pragma once

#include "chatmodel.h"
#include "foundation/keyedtask.h"
#include "realtime/refreshloop.h"
#include "ui/screencontroller.h"

#include <QPointer>

namespace marovelle {

class WorkspaceContext;

// The base of an open chat's controller in either chat: its session and chat id as QML assigns them (held
// until all are there), the chat's model made once from them, the newest message id, and the loop that keeps
// the chat fresh while the window is in use: the first load (a refresh when messages are held), then a
// refresh after every sleep on the hub (30 s connected, 3 s otherwise, woken by the chat's own events). How
// the model is made, what a turn copies back and what leaving does are the chat's.
// (The base is named with its namespace: the QML type registrar finds it by that name.)
class ChatScreenController : public marovelle::ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged)
    // Once: the chat is made for the first id given (with the session).
    Q_PROPERTY(QString chatId READ chatId WRITE setChatId NOTIFY modelChanged)
    Q_PROPERTY(QString newestMessageId READ newestMessageId NOTIFY newestMessageIdChanged)

public:
    static constexpr RefreshPeriods refreshPeriods{std::chrono::seconds(30), std::chrono::seconds(3)};

    ~ChatScreenController() override;

    // While held, the chat waits for all its inputs (QML assigns them one by one, in no fixed order), then
    // starts at the release.
    void holdStart(bool hold);

    QObject* sessionObject() const;
    void setSessionObject(QObject* session);
    // Only before the model exists.
    void setSession(WorkspaceContext* session);
    WorkspaceContext* session() const;
    QString newestMessageId() const { return m_newestId; }
    const QString& chatId() const { return m_chatId; }
    void setChatId(const QString& id);

    // A model made elsewhere (a benchmark's, over its own service): started as one made here; only before a
    // model exists.
    void adoptModel(const QString& chatId, std::shared_ptr<ChatModelBase> model);
    ChatModelBase* chatModel() const { return m_model.get(); }
    // The model as what must outlive the screen holds it.
    const std::shared_ptr<ChatModelBase>& heldModel() const { return m_model; }

Q_SIGNALS:
    void sessionChanged();
    void modelChanged();
    void newestMessageIdChanged();

protected:
    explicit ChatScreenController(QObject* parent = nullptr);

    bool hasModel() const { return bool(m_model); }
    // Makes the model when every input is there.
    void ensureModel();
    // Cancels the loop and the controller's own work and cuts the messages' signals off: an adapter calls it
    // first as it goes, before its own members do. Work the member started still runs through the session and
    // may hold the model; it must not call back.
    void leave();
    // Where the member's own actions run: the session's scope, so that they outlive the screen (the process's
    // once the session is gone). The chat's model runs them there holding itself until each ends.
    WorkLauncher launcher() const;
    CancelScope& work() { return m_work; }

    // The chat's model over the session and chat id; called once.
    virtual std::shared_ptr<ChatModelBase> makeModel() = 0;
    // The model is there, made here or adopted.
    virtual void modelMade() {}
    virtual void sessionSet() {}
    // After each run's first load or refresh.
    virtual void loaded() {}
    // One turn of the loop after a sleep: by default a refresh. It holds the model: a run ended by a
    // cancellation unwinds after the controller may be gone.
    virtual std::function<QCoro::Task<>()> turn();
    // Events of this topic wake the loop.
    virtual RealtimeTopic topic() const = 0;

private:
    void start();
    void restartLoop() override;
    void updateNewest();
    QCoro::Task<> chatLoop(ScenePhase phase, std::shared_ptr<ChatModelBase> model);

    QPointer<WorkspaceContext> m_session;
    QString m_chatId;
    std::shared_ptr<ChatModelBase> m_model;
    QString m_newestId;
    bool m_held = false;

    // Last: cancelled before anything they use goes away.
    CancelScope m_work;
    KeyedTask<ScenePhase> m_loop;
};

} // namespace marovelle
