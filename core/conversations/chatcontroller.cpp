#include "chatcontroller.h"

#include "account/permission.h"
#include "conversations/apichatservice.h"
#include "chat/chatcomposerrules.h"
#include "conversations/messagebubblerules.h"
#include "conversations/chatviewmodel.h"
#include "conversations/inboxviewmodel.h"
#include "formatting/format.h"
#include "foundation/clock.h"
#include "foundation/threadpool.h"
#include "media/imagecompressor.h"
#include "push/platformpushcoordinator.h"
#include "push/pushrouter.h"
#include "realtime/offlinerealtimehub.h"
#include "foundation/filelistcache.h"
#include "workspace/workspacecontext.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace marovelle {

ChatController::ChatController(QObject* parent) : ChatController(MainViewServices{}, nullptr, parent) {}

ChatController::ChatController(MainViewServices services, PlatformPushCoordinator* push, QObject* parent)
    : ScreenController(parent)
{
    setServices(services, push);
    // The reply's title names the contact: both changes show anew.
    connect(this, &ChatController::replyChanged, this, &ChatController::showReply);
    connect(this, &ChatController::conversationChanged, this, &ChatController::showReply);
    connect(this, &ChatController::permissionsChanged, this, [this] { m_rows.setCanReply(canReply()); });
}

ChatController::~ChatController()
{
    m_loop.cancel();
    m_work.cancel();
    if (!m_model)
        return;
    // Another chat that opened meanwhile keeps its own mark.
    if (m_push && m_push->visibleConversationId() == m_conversationId)
        m_push->setVisibleConversationId(std::nullopt);
    if (m_inbox)
        m_inbox->apply([](Conversation& row) { row.unreadCount = 0; }, m_conversationId);
    // Work the member started still runs through the session and may hold the model; it must not call back.
    disconnect(m_model.get(), nullptr, this, nullptr);
    disconnect(m_model->messageModel(), nullptr, this, nullptr);
    disconnect(m_model->messageModel(), nullptr, &m_rows, nullptr);
}

void ChatController::setServices(MainViewServices services, PlatformPushCoordinator* push)
{
    setMainViewServices(services);
    m_push = push;
    m_rows.setClock(clock());
}

QObject* ChatController::sessionObject() const
{
    return m_session.data();
}

void ChatController::setSessionObject(QObject* session)
{
    setSession(qobject_cast<WorkspaceContext*>(session));
}

void ChatController::setSession(WorkspaceContext* session)
{
    if (m_session == session || m_model)
        return;
    m_session = session;
    if (m_session)
        connect(m_session, &WorkspaceContext::permissionsChanged, this, &ChatController::permissionsChanged);
    Q_EMIT sessionChanged();
    Q_EMIT permissionsChanged();
    ensureModel();
}

InboxViewModel* ChatController::inbox() const
{
    return m_inbox.data();
}

void ChatController::setInbox(InboxViewModel* inbox)
{
    if (m_inbox == inbox)
        return;
    m_inbox = inbox;
    Q_EMIT inboxChanged();
    ensureModel();
}

void ChatController::setConversationId(const QString& id)
{
    if (m_model || id == m_conversationId)
        return;
    m_conversationId = id;
    ensureModel();
}

void ChatController::holdStart(bool hold)
{
    m_held = hold;
    ensureModel();
}

void ChatController::ensureModel()
{
    if (m_held || m_model || !m_session || m_conversationId.isEmpty())
        return;
    // The inbox's row when it lists the conversation; one opened from elsewhere starts from its id and
    // shows the default name until the inbox lists it.
    Conversation conversation;
    conversation.id = m_conversationId;
    if (m_inbox) {
        for (const Conversation& row : m_inbox->conversations()) {
            if (row.id == m_conversationId) {
                conversation = row;
                break;
            }
        }
    }
    auto service = std::shared_ptr<ChatService>(makeChatService(*m_session));
    m_model = std::make_shared<ChatViewModel>(std::move(conversation), service, cache());
    m_model->setClock(clock());
    m_model->setLauncher([session = m_session](std::function<QCoro::Task<>()> work) {
        if (session)
            session->launch(std::move(work));
        else
            processWorkLauncher()(std::move(work));
    });
    connect(m_model.get(), &ChatViewModel::conversationChanged, this, &ChatController::conversationChanged);
    connect(m_model.get(), &ChatViewModel::replyingToChanged, this, &ChatController::replyChanged);
    connect(m_model.get(), &ChatViewModel::conversationChanged, this, [this] { m_rows.setGroup(isGroup()); });
    MessageListModel* messages = m_model->messageModel();
    connect(messages, &QAbstractItemModel::rowsInserted, this, &ChatController::updateNewest);
    connect(messages, &QAbstractItemModel::rowsRemoved, this, &ChatController::updateNewest);
    connect(messages, &QAbstractItemModel::rowsMoved, this, &ChatController::updateNewest);
    connect(messages, &QAbstractItemModel::modelReset, this, &ChatController::updateNewest);
    m_rows.setGroup(isGroup());
    m_rows.setSource(messages);
    updateNewest();

    if (m_push)
        m_push->setVisibleConversationId(m_conversationId);
    // A notification in the foreground: one refresh, whatever the loop is doing.
    connect(&m_session->pushRouter(), &PushRouter::inboxRefreshTickChanged, this, &ChatController::refreshOnce);
    if (!m_session->capabilitiesKnown()) {
        m_work.launch([session = m_session]() -> QCoro::Task<> {
            if (session)
                co_await session->refreshCapabilities();
        });
    }
    Q_EMIT modelChanged();
    Q_EMIT conversationChanged();
    Q_EMIT replyChanged();
    restartLoop();
}

void ChatController::restartLoop()
{
    if (!m_model) {
        m_loop.cancel();
        return;
    }
    m_loop.run(scenePhase(), [this, phase = scenePhase(), model = m_model]() { return chatLoop(phase, model); });
}

QCoro::Task<> ChatController::chatLoop(ScenePhase phase, std::shared_ptr<ChatViewModel> model)
{
    if (phase != ScenePhase::Active)
        co_return;
    if (model->messages().isEmpty())
        co_await model->load();
    else
        co_await model->refresh();
    CancelScope::throwIfCancelled();
    QPointer<InboxViewModel> inbox = m_inbox;
    QList<RealtimeTopic> topics{RealtimeTopic::Conversations};
    // Only the loop's own refreshes are copied back, and only the two fields the chat may have changed.
    std::function<QCoro::Task<>()> turn = [model, inbox]() -> QCoro::Task<> {
        co_await model->refresh();
        if (!inbox)
            co_return;
        const Conversation& current = model->conversation();
        const std::optional<qint64> unread = current.unreadCount;
        const ConversationStatus status = current.status;
        inbox->apply(
            [unread, status](Conversation& row) {
                row.unreadCount = unread;
                row.status = status;
            },
            current.id);
    };
    RealtimeHubControl* realtime = hub();
    co_await refreshLoop(realtime, refreshPeriods, std::move(topics), std::move(turn));
}

void ChatController::updateNewest()
{
    const QList<Message>& messages = m_model ? m_model->messages() : QList<Message>{};
    const QString newest = messages.isEmpty() ? QString() : messages.last().id;
    if (newest == m_newestId)
        return;
    m_newestId = newest;
    Q_EMIT newestMessageIdChanged();
}

QString ChatController::displayName() const
{
    return m_model ? m_model->conversation().displayName() : QString();
}

QString ChatController::channelLabel() const
{
    return m_model ? Format::channelLabel(m_model->conversation().channelType) : QString();
}

QString ChatController::contactAvatar() const
{
    return m_model ? m_model->conversation().contactAvatar.value_or(QString()) : QString();
}

QString ChatController::contactPhone() const
{
    return m_model ? m_model->conversation().contactPhone.value_or(QString()) : QString();
}

bool ChatController::isGroup() const
{
    return m_model && m_model->conversation().contactIsGroup == true;
}

bool ChatController::canReply() const
{
    return m_session && m_session->permissions().can(Permission::inboxReply);
}

bool ChatController::canManageOrders() const
{
    return m_session && m_session->permissions().can(u"orders:manage");
}

bool ChatController::replying() const
{
    return m_model && m_model->replyingTo().has_value();
}

QString ChatController::replyTitle() const
{
    if (!replying())
        return {};
    return MessageBubbleRules::replyTitle(*m_model->replyingTo(), displayName());
}

QString ChatController::replyPreview() const
{
    return replying() ? MessageBubbleRules::replyPreview(*m_model->replyingTo()) : QString();
}

bool ChatController::canSend(const QString& draft)
{
    return ChatComposerRules::canSend(draft);
}

bool ChatController::sendDraft(const QString& draft)
{
    if (!m_model || !canSend(draft))
        return false;
    m_model->beginSend(draft.trimmed());
    return true;
}

void ChatController::sendPhoto(const QUrl& file)
{
    if (!m_model || !m_session || !file.isLocalFile())
        return;
    const QDateTime now = clock().now();
    // Through the session: the photo reaches the chat even when the screen closes meanwhile.
    m_session->launch([model = m_model, path = file.toLocalFile(), now]() -> QCoro::Task<> {
        auto reading = onThreadPool([path] {
            QFile picked(path);
            return picked.open(QIODevice::ReadOnly) ? picked.readAll() : QByteArray();
        });
        QByteArray bytes = co_await std::move(reading);
        if (bytes.isEmpty())
            co_return;
        auto compressing = ImageCompressor::compress(std::move(bytes), ChatComposerRules::photoMaxDimension,
                                                     ChatComposerRules::photoQuality);
        ImageCompressor::Result jpeg = co_await std::move(compressing);
        const QString name = ChatComposerRules::photoFileName(now.toSecsSinceEpoch());
        const QString type = u"image/jpeg"_s;
        co_await model->sendImage(std::move(jpeg.data), name, type);
    });
}

void ChatController::copyMessage(const QString& messageId)
{
    if (!m_model)
        return;
    for (const Message& message : m_model->messages()) {
        if (message.id == messageId) {
            QGuiApplication::clipboard()->setText(message.content);
            return;
        }
    }
}

void ChatController::refreshOnce()
{
    if (m_model)
        m_model->beginRefresh();
}

ListCache* ChatController::cache() const
{
    return services().cache ? services().cache : &FileListCache::shared();
}

} // namespace marovelle
