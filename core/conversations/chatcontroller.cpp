#include "chatcontroller.h"

#include "account/permission.h"
#include "conversations/apichatservice.h"
#include "conversations/chatviewmodel.h"
#include "conversations/conversationstate.h"
#include "conversations/inboxviewmodel.h"
#include "foundation/clock.h"
#include "push/platformpushcoordinator.h"
#include "push/pushrouter.h"
#include "workspace/workspacecontext.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace marovelle {

ChatController::ChatController(QObject* parent) : ChatController(MainViewServices{}, nullptr, parent) {}

ChatController::ChatController(MainViewServices services, PlatformPushCoordinator* push, QObject* parent)
    : ChatScreenController(parent)
{
    setServices(services, push);
    connect(this, &ChatController::permissionsChanged, this, [this] { m_rows.setCanReply(canReply()); });
}

ChatController::~ChatController()
{
    leave();
    if (!hasModel())
        return;
    // Another chat that opened meanwhile keeps its own mark.
    if (m_push && m_push->visibleConversationId() == chatId())
        m_push->setVisibleConversationId(std::nullopt);
    if (m_inbox)
        m_inbox->apply([](Conversation& row) { row.unreadCount = 0; }, chatId());
    disconnect(m_conversation.get(), nullptr, this, nullptr);
    disconnect(model()->messageModel(), nullptr, &m_rows, nullptr);
}

void ChatController::setServices(MainViewServices services, PlatformPushCoordinator* push)
{
    setMainViewServices(services);
    m_push = push;
    m_rows.setClock(clock());
}

void ChatController::sessionSet()
{
    if (session())
        connect(session(), &WorkspaceContext::permissionsChanged, this, &ChatController::permissionsChanged);
    Q_EMIT permissionsChanged();
}

void ChatController::setInbox(InboxViewModel* inbox)
{
    if (m_inbox == inbox)
        return;
    m_inbox = inbox;
    Q_EMIT inboxChanged();
    ensureModel();
}

ChatViewModel* ChatController::model() const
{
    return static_cast<ChatViewModel*>(chatModel()); // only makeModel() makes it
}

std::shared_ptr<ChatModelBase> ChatController::makeModel()
{
    // The inbox's row when it lists the conversation; one opened from elsewhere starts from its id and
    // shows the default name until the inbox lists it.
    Conversation conversation;
    conversation.id = chatId();
    if (const std::optional<Conversation> row = m_inbox ? m_inbox->find(chatId()) : std::nullopt)
        conversation = *row;
    auto service = std::shared_ptr<ChatService>(makeChatService(*session()));
    auto made = std::make_shared<ChatViewModel>(conversation, service, cache());
    made->setClock(clock());
    m_conversation = std::make_shared<ConversationState>(std::move(conversation), service, made->work());
    ConversationState* state = m_conversation.get();
    connect(made.get(), &ChatViewModel::markedRead, state, &ConversationState::markRead);
    connect(state, &ConversationState::changed, made.get(),
            [chat = made.get(), state] { chat->setContactName(state->displayName()); });
    // A status the member chose shows in the inbox row once the service took it, rather than at the loop's
    // next pass (up to half a minute later while the realtime connection is up, the row meanwhile showing the
    // old one beside the chat); a status a refresh brought is copied the same way.
    connect(state, &ConversationState::changed, this, [this, state] {
        m_rows.setGroup(state->isGroup());
        if (m_inbox)
            m_inbox->apply([status = state->conversation().status](Conversation& row) { row.status = status; }, chatId());
    });
    m_rows.setGroup(state->isGroup());
    m_rows.setSource(made->messageModel());
    // The list beside the chat shows the member's sent message as its preview once the service stored it,
    // rather than the one before until the inbox's next refresh.
    connect(made->messageModel(), &QAbstractItemModel::rowsInserted, this, &ChatController::copyNewestToInbox);
    connect(made->messageModel(), &QAbstractItemModel::dataChanged, this, &ChatController::copyNewestToInbox);

    // A notification in the foreground: one refresh, whatever the loop is doing.
    connect(&session()->pushRouter(), &PushRouter::inboxRefreshTickChanged, this, &ChatController::refreshOnce);
    if (!session()->capabilitiesKnown()) {
        work().launch([session = QPointer(session())]() -> QCoro::Task<> {
            if (session)
                co_await session->refreshCapabilities();
        });
    }
    return made;
}

void ChatController::modelMade()
{
    // What the member starts over the conversation holds the chat too: its failure shows in the chat's state.
    m_conversation->setLauncher(chatModel()->launcher());
    markOnScreen();
}

std::function<QCoro::Task<>()> ChatController::turn()
{
    // Only the loop's own refreshes are copied back, and only the two fields the chat may have changed.
    return [model = heldModel(), state = m_conversation, inbox = m_inbox]() -> QCoro::Task<> {
        co_await model->refresh();
        if (!inbox)
            co_return;
        const Conversation& current = state->conversation();
        const std::optional<qint64> unread = current.unreadCount;
        const ConversationStatus status = current.status;
        inbox->apply(
            [unread, status](Conversation& row) {
                row.unreadCount = unread;
                row.status = status;
            },
            current.id);
    };
}

void ChatController::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
    if (hasModel())
        markOnScreen();
}

void ChatController::markOnScreen()
{
    if (!m_push)
        return;
    if (m_shown)
        m_push->setVisibleConversationId(chatId());
    else if (m_push->visibleConversationId() == chatId())
        m_push->setVisibleConversationId(std::nullopt);
}

void ChatController::copyNewestToInbox()
{
    if (!m_inbox || !hasModel())
        return;
    // Local messages (waiting or failed) have not reached the service, which keeps the last message.
    const QString newestId = model()->orderDraftSourceId();
    const std::optional<Message> newest = newestId.isEmpty() ? std::nullopt : model()->find(newestId);
    if (!newest)
        return;
    m_inbox->apply(
        [message = *newest](Conversation& row) {
            if (row.lastMessageAt && *row.lastMessageAt >= message.createdAt)
                return;
            row.lastMessage = message.content;
            row.lastMessageType = message.messageType;
            row.lastMessageAt = message.createdAt;
        },
        chatId());
}

bool ChatController::canReply() const
{
    return session() && session()->permissions().can(Permission::inboxReply);
}

bool ChatController::canManageOrders() const
{
    return session() && session()->permissions().can(u"orders:manage");
}

void ChatController::copyMessage(const QString& messageId)
{
    if (const std::optional<Message> message = hasModel() ? model()->find(messageId) : std::nullopt)
        QGuiApplication::clipboard()->setText(message->content);
}

void ChatController::refreshOnce()
{
    if (hasModel())
        model()->startRefresh();
}

} // namespace marovelle
