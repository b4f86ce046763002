#include "internalchatscontroller.h"

#include "foundation/clock.h"
#include "push/pushrouter.h"
#include "workspace/workspacecontext.h"

using namespace Qt::StringLiterals;

namespace marovelle {

InternalChatsController::InternalChatsController(QObject* parent) : InternalChatsController(MainViewServices{}, parent)
{
}

InternalChatsController::InternalChatsController(MainViewServices services, QObject* parent)
    : ChatListController(false,
                         {&PushRouter::pendingInternalChatId, &PushRouter::setPendingInternalChatId,
                          &PushRouter::pendingInternalChatIdChanged},
                         parent)
{
    setServices(services);
    // The screen's empty panel reads the search through this controller.
    connect(&m_filtered, &InternalChatFilterModel::searchChanged, this, &InternalChatsController::searchChanged);
}

InternalChatsController::~InternalChatsController()
{
    leave();
}

void InternalChatsController::setServices(MainViewServices services)
{
    setMainViewServices(services);
    m_filtered.setClock(clock());
}

InternalChatListViewModel* InternalChatsController::list() const
{
    return m_list.data();
}

QObject* InternalChatsController::listObject() const
{
    return m_list.data();
}

void InternalChatsController::setListObject(QObject* list)
{
    setList(qobject_cast<InternalChatListViewModel*>(list));
}

void InternalChatsController::setList(InternalChatListViewModel* list)
{
    if (m_list == list)
        return;
    m_list = list;
    m_filtered.setList(list ? list->chatModel() : nullptr);
    Q_EMIT listChanged();
    evaluateOpen();
}

std::optional<InternalChatSummary> InternalChatsController::listRow(const QString& chatId) const
{
    return m_list ? m_list->find(chatId) : std::nullopt;
}

std::optional<InternalChatSummary> InternalChatsController::openedChat(const QString& chatId) const
{
    if (isOpen(chatId) && m_opened.contains(chatId))
        return m_opened.value(chatId);
    return listRow(chatId);
}

void InternalChatsController::setPicker(const QString& mode)
{
    if (m_picker == mode)
        return;
    m_picker = mode;
    Q_EMIT pickerChanged();
}

void InternalChatsController::tap(const QString& chatId)
{
    const std::optional<InternalChatSummary> row = listRow(chatId);
    if (!row)
        return;
    m_opened.insert(chatId, *row);
    push(chatId);
}

void InternalChatsController::open(const InternalChatSummary& chat)
{
    m_opened.insert(chat.id, chat);
    showOnly(chat.id);
}

void InternalChatsController::closeChat(const QString& chatId)
{
    // The chat the member left is gone from the detail pane too: its loop would only fail from now on.
    remove(chatId);
}

void InternalChatsController::reload()
{
    if (m_list)
        m_list->startReload();
}

void InternalChatsController::openChat(const QString& chatId)
{
    if (chatId.isEmpty())
        return;
    if (const std::optional<InternalChatSummary> row = listRow(chatId)) {
        open(*row);
        return;
    }
    InternalChatSummary bare;
    bare.id = chatId;
    open(bare);
}

QCoro::Task<bool> InternalChatsController::showPending(QString pending)
{
    const QString where = u"InternalChatsController.openFromNotification"_s;
    if (!m_list)
        co_return false;
    // No screen shows the failure: it is reported, and the notification is still taken.
    auto detailCall = m_opening.run(
        where,
        [service = m_list->service(), pending, where] {
            return reported(where, [service, pending] { return service->internalChatDetail(pending); },
                            {{u"chat"_s, pending}});
        },
        LoadState::Busy::Quiet);
    const std::optional<std::optional<InternalChatDetail>> detail = co_await std::move(detailCall);
    if (!session())
        co_return false;
    if (detail && *detail) {
        if (QPointer<InternalChatListViewModel> list = m_list) {
            // The list may go meanwhile (its reload then ends as a cancellation): the screen goes on.
            auto reloadCall = m_opening.run(
                where, [list] { return unlessOwnerGone([list] { return list->reload(); }); }, LoadState::Busy::Quiet);
            co_await std::move(reloadCall);
        }
        if (!session())
            co_return false;
        const std::optional<InternalChatSummary> row = listRow(pending);
        open(row ? *row : InternalChatListViewModel::summary(**detail));
    }
    co_return true;
}

} // namespace marovelle
