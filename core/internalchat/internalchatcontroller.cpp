#include "internalchatcontroller.h"

#include "internalchatscontroller.h"
#include "internalchat/apiinternalchatservice.h"
#include "internalchat/internalchatattachments.h"
#include "internalchat/internalchatlistviewmodel.h"
#include "internalchat/internalchatviewmodel.h"
#include "foundation/clock.h"
#include "foundation/threadpool.h"
#include "realtime/offlinerealtimehub.h"
#include "workspace/workspacecontext.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace marovelle {

InternalChatController::InternalChatController(QObject* parent) : InternalChatController(MainViewServices{}, parent)
{
}

InternalChatController::InternalChatController(MainViewServices services, QObject* parent) : ScreenController(parent)
{
    setServices(services);
    connect(&m_rows, &InternalMessageRowModel::flashIdChanged, this, &InternalChatController::flashIdChanged);
}

InternalChatController::~InternalChatController()
{
    m_loop.cancel();
    m_work.cancel();
    if (!m_model)
        return;
    // Work the member started still runs through the session and may hold the model; it must not call back.
    disconnect(m_model.get(), nullptr, this, nullptr);
    disconnect(m_model->messageModel(), nullptr, this, nullptr);
    m_rows.setChat(nullptr);
}

void InternalChatController::setServices(MainViewServices services)
{
    setMainViewServices(services);
    m_rows.setClock(clock());
}

void InternalChatController::holdStart(bool hold)
{
    m_held = hold;
    ensureModel();
}

QObject* InternalChatController::sessionObject() const
{
    return m_session.data();
}

void InternalChatController::setSessionObject(QObject* session)
{
    setSession(qobject_cast<WorkspaceContext*>(session));
}

void InternalChatController::setSession(WorkspaceContext* session)
{
    if (m_session == session || m_model)
        return;
    m_session = session;
    Q_EMIT sessionChanged();
    ensureModel();
}

InternalChatListViewModel* InternalChatController::list() const
{
    return m_list.data();
}

QObject* InternalChatController::listObject() const
{
    return m_list.data();
}

void InternalChatController::setListObject(QObject* list)
{
    setList(qobject_cast<InternalChatListViewModel*>(list));
}

void InternalChatController::setList(InternalChatListViewModel* list)
{
    if (m_list == list)
        return;
    m_list = list;
    Q_EMIT listChanged();
    ensureModel();
}

InternalChatsController* InternalChatController::opener() const
{
    return m_opener.data();
}

void InternalChatController::setOpener(InternalChatsController* opener)
{
    if (m_opener == opener)
        return;
    m_opener = opener;
    Q_EMIT openerChanged();
    ensureModel();
}

void InternalChatController::setChatId(const QString& id)
{
    if (m_model || id == m_chatId)
        return;
    m_chatId = id;
    ensureModel();
}

void InternalChatController::ensureModel()
{
    if (m_held || m_model || !m_session || m_chatId.isEmpty())
        return;
    // The row the list screen opened (a copy taken then); a chat opened from elsewhere starts from its id.
    std::optional<InternalChatSummary> row = m_opener ? m_opener->openedChat(m_chatId) : std::nullopt;
    if (!row && m_list) {
        for (const InternalChatSummary& listed : m_list->chats()) {
            if (listed.id == m_chatId)
                row = listed;
        }
    }
    if (!row) {
        row = InternalChatSummary{};
        row->id = m_chatId;
    }
    const QString myId = m_session->userId();
    auto service = std::shared_ptr<InternalChatService>(makeInternalChatService(*m_session));
    m_model = std::make_shared<InternalChatViewModel>(std::move(*row), service, myId);
    m_model->setLauncher([session = m_session](std::function<QCoro::Task<>()> work) {
        if (session)
            session->launch(std::move(work));
        else
            processWorkLauncher()(std::move(work));
    });
    wire();
}

void InternalChatController::adopt(std::shared_ptr<InternalChatViewModel> model)
{
    if (m_model || !model)
        return;
    m_model = std::move(model);
    m_chatId = m_model->chatId();
    wire();
}

void InternalChatController::wire()
{
    InternalMessageListModel* messages = m_model->messageModel();
    connect(messages, &QAbstractItemModel::rowsInserted, this, &InternalChatController::updateNewest);
    connect(messages, &QAbstractItemModel::rowsRemoved, this, &InternalChatController::updateNewest);
    connect(messages, &QAbstractItemModel::rowsMoved, this, &InternalChatController::updateNewest);
    connect(messages, &QAbstractItemModel::modelReset, this, &InternalChatController::updateNewest);
    m_rows.setChat(m_model.get());
    updateNewest();
    Q_EMIT modelChanged();
    restartLoop();
}

void InternalChatController::restartLoop()
{
    if (!m_model) {
        m_loop.cancel();
        return;
    }
    m_loop.run(scenePhase(), [this, phase = scenePhase(), model = m_model]() { return chatLoop(phase, model); });
}

QCoro::Task<> InternalChatController::chatLoop(ScenePhase phase, std::shared_ptr<InternalChatViewModel> model)
{
    if (phase != ScenePhase::Active)
        co_return;
    if (model->messages().isEmpty())
        co_await model->load();
    else
        co_await model->refresh();
    CancelScope::throwIfCancelled();
    // Once per run: later refreshes of the run leave the row alone. The mention count stays.
    if (m_list)
        m_list->apply([](InternalChatSummary& row) { row.unreadCount = 0; }, model->chatId());
    QList<RealtimeTopic> topics{RealtimeTopic::InternalChat};
    std::function<QCoro::Task<>()> turn = [model]() { return model->refresh(); };
    RealtimeHubControl* realtime = hub();
    co_await refreshLoop(realtime, refreshPeriods, std::move(topics), std::move(turn));
}

void InternalChatController::updateNewest()
{
    const QList<InternalMessage>& messages = m_model ? m_model->messages() : QList<InternalMessage>{};
    const QString newest = messages.isEmpty() ? QString() : messages.last().id;
    if (newest == m_newestId)
        return;
    m_newestId = newest;
    Q_EMIT newestMessageIdChanged();
}

void InternalChatController::jump(const QString& messageId)
{
    if (!m_model || messageId.isEmpty())
        return;
    m_work.launch([this, messageId]() { return jumpTo(messageId); });
}

QCoro::Task<> InternalChatController::jumpTo(QString messageId)
{
    std::shared_ptr<InternalChatViewModel> model = m_model;
    // The model may outlive the screen (its work holds it): the jump ends with the screen.
    QCoro::Task<bool> findCall = m_jumps.guarded([model, messageId] { return model->ensureLoaded(messageId); });
    const bool found = co_await std::move(findCall);
    if (!found) {
        model->setErrorMessage(jumpFailure);
        co_return;
    }
    Q_EMIT centreRequested(m_rows.indexOf(messageId));
    m_rows.setFlashId(messageId);
    // Cut short, the highlight goes at once.
    auto flashCall = m_jumps.run(
        u"InternalChatController.jump"_s, [clock = &clock()] { return clock->sleep(flashDuration); },
        LoadState::Busy::Quiet);
    co_await std::move(flashCall);
    // A later jump moved the highlight: that jump clears it.
    if (m_rows.flashId() == messageId)
        m_rows.setFlashId(std::nullopt);
}

WorkLauncher InternalChatController::launcher() const {
    return m_session ? m_session->launcher() : processWorkLauncher();
}

void InternalChatController::sendPicked(const QUrl& file)
{
    if (!m_model || !file.isLocalFile())
        return;
    launcher().launch([model = m_model, path = file.toLocalFile()]() -> QCoro::Task<> {
        auto reading = onThreadPool([path] { return InternalChatAttachments::readChosen(path); });
        InternalChatAttachments::ChosenFile chosen = co_await std::move(reading);
        if (!chosen.error.isEmpty()) {
            model->setErrorMessage(chosen.error);
            co_return;
        }
        const QString name = QFileInfo(path).fileName();
        co_await model->sendFile(std::move(chosen.data), name, InternalChatAttachments::mimeType(name));
    });
}

void InternalChatController::left()
{
    Q_EMIT closeRequested();
    // Not awaited: the left chat leaves the list when the reload lands.
    if (m_list)
        m_list->beginReload();
}

} // namespace marovelle
