#include "internalchatcontroller.h"

#include "internalchat/apiinternalchatservice.h"
#include "internalchat/internalchatattachments.h"
#include "foundation/clock.h"
#include "foundation/threadpool.h"
#include "workspace/workspacecontext.h"

#include <QFileInfo>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace marovelle {

InternalChatController::InternalChatController(QObject* parent) : InternalChatController(MainViewServices{}, parent)
{
}

InternalChatController::InternalChatController(MainViewServices services, QObject* parent)
    : ChatScreenController(parent)
{
    setServices(services);
    connect(&m_rows, &InternalMessageRowModel::flashIdChanged, this, &InternalChatController::flashIdChanged);
}

InternalChatController::~InternalChatController()
{
    leave();
    if (!hasModel())
        return;
    // What came in while the chat was open was read here, even when the list reloaded meanwhile.
    zeroUnread();
    disconnect(model(), nullptr, this, nullptr);
    m_rows.setChat(nullptr);
}

void InternalChatController::setServices(MainViewServices services)
{
    setMainViewServices(services);
    m_rows.setClock(clock());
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

InternalChatViewModel* InternalChatController::model() const
{
    return static_cast<InternalChatViewModel*>(chatModel()); // made or adopted here only
}

std::shared_ptr<ChatModelBase> InternalChatController::makeModel()
{
    // The row the list screen opened (a copy taken then); a chat opened from elsewhere starts from its id.
    std::optional<InternalChatSummary> row = m_opener ? m_opener->openedChat(chatId()) : std::nullopt;
    if (!row && m_list)
        row = m_list->find(chatId());
    if (!row) {
        row = InternalChatSummary{};
        row->id = chatId();
    }
    auto service = std::shared_ptr<InternalChatService>(makeInternalChatService(*session()));
    return std::make_shared<InternalChatViewModel>(std::move(*row), service, session()->userId());
}

void InternalChatController::modelMade()
{
    m_rows.setChat(model());
}

void InternalChatController::loaded()
{
    // Once per run: later refreshes of the run leave the row alone.
    zeroUnread();
}

void InternalChatController::zeroUnread()
{
    // The mention count stays.
    if (m_list)
        m_list->apply([](InternalChatSummary& row) { row.unreadCount = 0; }, chatId());
}

void InternalChatController::jump(const QString& messageId)
{
    if (!hasModel() || messageId.isEmpty())
        return;
    work().launch([this, messageId]() { return jumpTo(messageId); });
}

QCoro::Task<> InternalChatController::jumpTo(QString messageId)
{
    auto model = std::static_pointer_cast<InternalChatViewModel>(heldModel());
    // The model may outlive the screen (its work holds it): the jump ends with the screen.
    QCoro::Task<bool> findCall = m_jumps.guarded([model, messageId] { return model->ensureLoaded(messageId); });
    const bool found = co_await std::move(findCall);
    if (!found) {
        model->setErrorMessage(jumpFailure);
        co_return;
    }
    Q_EMIT centreRequested(m_rows.indexOf(messageId));
    m_rows.setFlashId(messageId);
    // The highlight goes when its time is up, or at once when that is cut short; a later jump that moved it
    // clears it itself.
    const auto unflash = qScopeGuard(whileAlive(this, [this, messageId] {
        if (m_rows.flashId() == messageId)
            m_rows.setFlashId(std::nullopt);
    }));
    auto flashCall = m_jumps.run(
        u"InternalChatController.jump"_s, [clock = &clock()] { return clock->sleep(flashDuration); },
        LoadState::Busy::Quiet);
    co_await std::move(flashCall);
}

void InternalChatController::sendPicked(const QUrl& file)
{
    InternalChatViewModel* model = this->model();
    if (!model || !file.isLocalFile())
        return;
    model->launch([model, path = file.toLocalFile()]() -> QCoro::Task<> {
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
        m_list->startReload();
}

} // namespace marovelle
