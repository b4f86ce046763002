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
    if (m_steps.messages)
        disconnect(m_steps.messages, nullptr, this, nullptr);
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
    m_steps = makeModel();
    start();
}

void ChatScreenController::adoptModel(const QString& chatId, ChatSteps steps)
{
    if (hasModel())
        return;
    m_chatId = chatId;
    m_steps = std::move(steps);
    start();
}

void ChatScreenController::start()
{
    const auto follow = &ChatScreenController::updateNewest;
    connect(m_steps.messages, &QAbstractItemModel::rowsInserted, this, follow);
    connect(m_steps.messages, &QAbstractItemModel::rowsRemoved, this, follow);
    connect(m_steps.messages, &QAbstractItemModel::rowsMoved, this, follow);
    connect(m_steps.messages, &QAbstractItemModel::modelReset, this, follow);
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
    m_loop.run(scenePhase(), [this, phase = scenePhase(), steps = m_steps]() { return chatLoop(phase, steps); });
}

QCoro::Task<> ChatScreenController::chatLoop(ScenePhase phase, ChatSteps steps)
{
    if (phase != ScenePhase::Active)
        co_return;
    if (steps.isEmpty())
        co_await steps.load();
    else
        co_await steps.refresh();
    loaded();
    std::function<QCoro::Task<>()> next = turn();
    QList<RealtimeTopic> topics{steps.topic};
    RealtimeHubControl* realtime = hub();
    co_await refreshLoop(realtime, refreshPeriods, std::move(topics), std::move(next));
}

void ChatScreenController::updateNewest()
{
    const QString newest = m_steps.newestId ? m_steps.newestId() : QString();
    if (newest == m_newestId)
        return;
    m_newestId = newest;
    Q_EMIT newestMessageIdChanged();
}

} // namespace marovelle
