#include "internalchatscontroller.h"

#include "internalchat/internalchatendpoints.h"
#include "internalchat/internalchatlistviewmodel.h"
#include "foundation/clock.h"
#include "push/pushrouter.h"
#include "workspace/workspacecontext.h"

using namespace Qt::StringLiterals;

namespace marovelle {

InternalChatsController::InternalChatsController(QObject* parent) : InternalChatsController(MainViewServices{}, parent)
{
}

InternalChatsController::InternalChatsController(MainViewServices services, QObject* parent) : QObject(parent)
{
    setServices(services);
    // The screen's empty panel reads the search through this controller.
    connect(&m_filtered, &InternalChatFilterModel::searchChanged, this, &InternalChatsController::searchChanged);
}

InternalChatsController::~InternalChatsController()
{
    m_open.cancel();
    m_work.cancel();
}

void InternalChatsController::setServices(MainViewServices services)
{
    m_services = services;
    m_filtered.setClock(m_services.clock ? *m_services.clock : Clock::system());
}

QObject* InternalChatsController::sessionObject() const
{
    return m_session.data();
}

void InternalChatsController::setSessionObject(QObject* session)
{
    setSession(qobject_cast<WorkspaceContext*>(session));
}

WorkspaceContext* InternalChatsController::session() const
{
    return m_session;
}

void InternalChatsController::setSession(WorkspaceContext* session)
{
    if (m_session == session)
        return;
    if (m_session) {
        disconnect(m_session, nullptr, this, nullptr);
        disconnect(&m_session->pushRouter(), nullptr, this, nullptr);
    }
    m_open.cancel();
    m_session = session;
    if (m_session) {
        // Queued: the open run clears the pending id itself, and must not restart its own task from inside.
        connect(&m_session->pushRouter(), &PushRouter::pendingInternalChatIdChanged, this,
                &InternalChatsController::evaluateOpen, Qt::QueuedConnection);
        connect(m_session, &WorkspaceContext::workspaceChanged, this, &InternalChatsController::evaluateOpen,
                Qt::QueuedConnection);
    }
    Q_EMIT sessionChanged();
    evaluateOpen();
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

void InternalChatsController::setRegular(bool regular)
{
    if (m_regular == regular)
        return;
    m_regular = regular;
    Q_EMIT regularChanged();
}

QStringList InternalChatsController::pathIds() const
{
    QStringList ids;
    for (const InternalChatSummary& chat : m_path)
        ids.append(chat.id);
    return ids;
}

std::optional<InternalChatSummary> InternalChatsController::listRow(const QString& chatId) const
{
    if (!m_list)
        return std::nullopt;
    for (const InternalChatSummary& row : m_list->chats()) {
        if (row.id == chatId)
            return row;
    }
    return std::nullopt;
}

std::optional<InternalChatSummary> InternalChatsController::openedChat(const QString& chatId) const
{
    if (m_selected && m_selected->id == chatId)
        return m_selected;
    for (qsizetype i = m_path.size() - 1; i >= 0; --i) {
        if (m_path[i].id == chatId)
            return m_path[i];
    }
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
    if (m_regular) {
        const bool same = m_selected && m_selected->id == row->id;
        m_selected = row;
        if (!same)
            Q_EMIT selectedChanged();
    } else {
        m_path.append(*row);
        Q_EMIT pathChanged();
    }
}

void InternalChatsController::open(const InternalChatSummary& chat)
{
    if (m_regular) {
        const bool same = m_selected && m_selected->id == chat.id;
        m_selected = chat;
        if (!same)
            Q_EMIT selectedChanged();
    } else {
        m_path = {chat};
        Q_EMIT pathChanged();
    }
}

void InternalChatsController::popTo(int depth)
{
    if (depth < 0 || depth >= m_path.size())
        return;
    m_path.resize(depth);
    Q_EMIT pathChanged();
}

void InternalChatsController::closeChat(const QString& chatId)
{
    for (qsizetype i = m_path.size() - 1; i >= 0; --i) {
        if (m_path[i].id == chatId) {
            m_path.remove(i);
            Q_EMIT pathChanged();
            break;
        }
    }
    // The chat the member left is gone from the detail pane too: its loop would only fail from now on.
    if (m_selected && m_selected->id == chatId) {
        m_selected.reset();
        Q_EMIT selectedChanged();
    }
}

void InternalChatsController::reload()
{
    if (m_list)
        m_list->beginReload();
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

void InternalChatsController::evaluateOpen()
{
    if (!m_session || !m_list)
        return;
    const std::optional<QString>& pending = m_session->pushRouter().pendingInternalChatId();
    const std::optional<Workspace>& workspace = m_session->workspace();
    const OpenKey key{pending, workspace ? std::optional<QString>(workspace->id) : std::nullopt};
    if (m_open.key() == key)
        return;
    // A pending id without a workspace waits for one: the key changes when it is chosen.
    if (!key.pending || !key.workspace) {
        m_open.cancel();
        return;
    }
    m_open.restart(key, [this, pending = *key.pending]() { return openFromNotification(pending); });
}

QCoro::Task<> InternalChatsController::openFromNotification(QString pending)
{
    const QString where = u"InternalChatsView.openFromNotification"_s;
    APIClient* api = &m_session->api();
    // No screen shows the failure: it is reported, and the notification is still taken.
    auto detailCall = m_opening.run(
        where,
        [api, pending, where] {
            return reported(where, [api, pending] { return internalchatapi::chatDetail(*api, pending); },
                            {{u"chat"_s, pending}});
        },
        LoadState::Busy::Quiet);
    const std::optional<std::optional<InternalChatDetail>> detail = co_await std::move(detailCall);
    if (!detail)
        co_return; // cancelled
    if (!m_session)
        co_return;
    if (*detail) {
        if (QPointer<InternalChatListViewModel> list = m_list) {
            // The list may go meanwhile (its reload then ends as a cancellation): the screen goes on.
            auto reloadCall = m_opening.run(
                where, [list] { return unlessOwnerGone([list] { return list->reload(); }); }, LoadState::Busy::Quiet);
            co_await std::move(reloadCall);
        }
        if (!m_session)
            co_return;
        const std::optional<InternalChatSummary> row = listRow(pending);
        open(row ? *row : InternalChatListViewModel::summary(**detail));
    }
    PushRouter& push = m_session->pushRouter();
    // A newer notification set meanwhile stays for the run its change starts.
    if (push.pendingInternalChatId() == pending)
        push.setPendingInternalChatId(std::nullopt);
}

} // namespace marovelle
