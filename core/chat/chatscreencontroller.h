#pragma once

#include "foundation/cancellation.h"
#include "foundation/keyedtask.h"
#include "foundation/worklauncher.h"
#include "realtime/refreshloop.h"
#include "ui/screencontroller.h"

#include <QAbstractItemModel>
#include <QPointer>

#include <functional>
#include <memory>

namespace marovelle {

class WorkspaceContext;

// The base of an open chat's controller in either chat: its session and chat id as QML assigns them (held
// until all are there), the chat's model made once from them, the newest message id, and the loop that keeps
// the chat fresh while the window is in use: the first load (a refresh when messages are held), then a
// refresh after every sleep on the hub (30 s connected, 3 s otherwise, woken by the chat's own events). What
// the model is, what a turn copies back and what leaving does are the chat's (its adapter's hooks).
// (The base is named with its namespace: the QML type registrar finds it by that name.)
class ChatScreenController : public marovelle::ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged)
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

Q_SIGNALS:
    void sessionChanged();
    void modelChanged();
    void newestMessageIdChanged();

protected:
    // What the loop does over the chat's model. Each step holds the model: a run ended by a cancellation
    // unwinds after the controller may be gone.
    struct ChatSteps {
        QAbstractItemModel* messages = nullptr; // followed for the newest id
        std::function<QString()> newestId;
        std::function<bool()> isEmpty;
        std::function<QCoro::Task<>()> load;
        std::function<QCoro::Task<>()> refresh;
        RealtimeTopic topic;
    };
    // The steps over a chat's view model (its messages, load and refresh), each holding the model.
    template <class Model> static ChatSteps stepsOver(std::shared_ptr<Model> model, RealtimeTopic topic)
    {
        return {model->messageModel(),
                [model] { return model->messages().isEmpty() ? QString() : model->messages().last().id; },
                [model] { return model->messages().isEmpty(); },
                [model] { return model->load(); },
                [model] { return model->refresh(); },
                topic};
    }

    explicit ChatScreenController(QObject* parent = nullptr);

    const QString& chatId() const { return m_chatId; }
    // Once: the chat is made for the first id given.
    void setChatId(const QString& id);
    bool hasModel() const { return bool(m_steps.refresh); }
    // Makes the model when every input is there.
    void ensureModel();
    // A model made elsewhere (a benchmark's): started as one made here.
    void adoptModel(const QString& chatId, ChatSteps steps);
    // Cancels the loop and the controller's own work and cuts the messages' signals off: an adapter calls it
    // first as it goes, before its own members do. Work the member started still runs through the session and
    // may hold the model; it must not call back.
    void leave();
    // Where the member's own actions run: the session's scope, so that they outlive the screen (the process's
    // once the session is gone).
    WorkLauncher launcher() const;
    CancelScope& work() { return m_work; }

    // The chat's model over the session and chat id; called once.
    virtual ChatSteps makeModel() = 0;
    virtual void sessionSet() {}
    // After each run's first load or refresh.
    virtual void loaded() {}
    // One turn of the loop after a sleep: by default a refresh.
    virtual std::function<QCoro::Task<>()> turn() { return m_steps.refresh; }

private:
    void start();
    void restartLoop() override;
    void updateNewest();
    QCoro::Task<> chatLoop(ScenePhase phase, ChatSteps steps);

    QPointer<WorkspaceContext> m_session;
    QString m_chatId;
    ChatSteps m_steps;
    QString m_newestId;
    bool m_held = false;

    // Last: cancelled before anything they use goes away.
    CancelScope m_work;
    KeyedTask<ScenePhase> m_loop;
};

} // namespace marovelle
