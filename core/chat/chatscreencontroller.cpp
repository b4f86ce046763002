/*
 * Brings a chat to life once its inputs have arrived, then keeps it refreshed. Session, chat id
 * and hold may come in any order, as each setter ends in ensureModel(), which does nothing until
 * all conditions are met. A model made there or adopted goes through start(), which wires the
 * launcher and the row signals before it runs the loop. From then on session and chat id are
 * fixed, because their setters return early.
 */
#include "chatscreencontroller.h"

#include "workspace/workspacecontext.h"

namespace marovelle {

ChatScreenController::ChatScreenController(QObject* parent) : ScreenController(parent) {}

ChatScreenController::~ChatScreenController()
{
    leave();
}

void ChatScreenController::leave()
{
    m_loop.cancel();
    m_work.cancel();
    if (m_model)
        disconnect(m_model->messageList(), nullptr, this, nullptr);
}

void ChatScreenController::holdStart(bool hold)
{
    m_held = hold;
    ensureModel();
}

WorkspaceContext* ChatScreenController::session() const
{
    return m_session;
}

QObject* ChatScreenController::sessionObject() const
{
    return m_session.data();
}

void ChatScreenController::setSessionObject(QObject* session)
{
    setSession(qobject_cast<WorkspaceContext*>(session));
}

void ChatScreenController::setSession(WorkspaceContext* session)
{
    if (m_session == session || hasModel())
        return;
    m_session = session;
    Q_EMIT sessionChanged();
    sessionSet();
    ensureModel();
}

void ChatScreenController::setChatId(const QString& id)
{
    if (hasModel() || id == m_chatId)
        return;
    m_chatId = id;
    ensureModel();
}

void ChatScreenController::ensureModel()
{
    if (m_held || hasModel() || !m_session || m_chatId.isEmpty())
        return;
    // With the hold set, then the session and the id, nothing is made until holdStart(false) gets
    // here.
    m_model = makeModel();
    start();
}

void ChatScreenController::adoptModel(const QString& chatId, std::shared_ptr<ChatModelBase> model)
{
    if (hasModel() || !model)
        return;
    m_chatId = chatId;
    m_model = std::move(model);
    start();
}

void ChatScreenController::start()
{
    // What the member started over the chat holds the model until it ends: its result lands even after the
    // screen closed. (Held weakly here, as the model keeps its launcher.)
    m_model->setLauncher([launch = launcher(), model = std::weak_ptr(m_model)](WorkLauncher::Work work) {
        launch([held = model.lock(), work = std::move(work)]() -> QCoro::Task<> { co_await work(); });
    });
    modelMade();
    const auto follow = &ChatScreenController::updateNewest;
    QAbstractItemModel* messages = m_model->messageList();
    connect(messages, &QAbstractItemModel::rowsInserted, this, follow);
    connect(messages, &QAbstractItemModel::rowsRemoved, this, follow);
    connect(messages, &QAbstractItemModel::rowsMoved, this, follow);
    connect(messages, &QAbstractItemModel::modelReset, this, follow);
    // An adopted model may already hold messages, for which no row signal will come, so the newest
    // id is read once here.
    updateNewest();
    Q_EMIT modelChanged();
    restartLoop();
}

WorkLauncher ChatScreenController::launcher() const
{
    return [session = m_session](WorkLauncher::Work work) {
        if (session)
            session->launch(std::move(work));
        else
            processWorkLauncher()(std::move(work));
    };
}

void ChatScreenController::restartLoop()
{
    if (!hasModel()) {
        m_loop.cancel();
        return;
    }
    // The phase is both the key of the run and its argument, and the captured pointer keeps the
    // model alive for the run.
    m_loop.run(scenePhase(), [this, phase = scenePhase(), model = m_model]() { return chatLoop(phase, model); });
}

std::function<QCoro::Task<>()> ChatScreenController::turn()
{
    return [model = m_model] { return model->refresh(); };
}

QCoro::Task<> ChatScreenController::chatLoop(ScenePhase phase, std::shared_ptr<ChatModelBase> model)
{
    if (phase != ScenePhase::Active)
        co_return;
    if (model->isEmpty())
        co_await model->load();
    else
        co_await model->refresh();
    // Hook, turn, topic and hub are all used before the long wait, so the refresh loop is handed
    // values and not this controller.
    loaded();
    std::function<QCoro::Task<>()> next = turn();
    QList<RealtimeTopic> topics{topic()};
    RealtimeHubControl* realtime = hub();
    co_await refreshLoop(realtime, refreshPeriods, std::move(topics), std::move(next));
}

// Older messages inserted at the far end also land here, but leave the newest id as it was and so
// signal nothing.
void ChatScreenController::updateNewest()
{
    const QString newest = m_model ? m_model->newestMessageId() : QString();
    if (newest == m_newestId)
        return;
    m_newestId = newest;
    Q_EMIT newestMessageIdChanged();
}

} // namespace marovelle
