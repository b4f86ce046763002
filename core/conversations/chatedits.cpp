// Edits of the open chat: reactions (shown at once, then confirmed or rolled back), deletion, status and
// contact rename (both applied only once the service confirms), and the screen's entry points.

#include "chatviewmodel.h"

#include "foundation/errorreporting.h"
#include "foundation/normalizedname.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

const QString ownReactor = u"Bạn"_s;

// One reaction per member: the same icon again takes it away, another icon replaces it at the end.
QList<MessageReaction> toggledReaction(QList<MessageReaction> reactions, const QString& icon)
{
    const auto own = std::find_if(reactions.begin(), reactions.end(),
                                  [](const MessageReaction& r) { return r.reactorName == ownReactor; });
    if (own != reactions.end()) {
        const bool same = own->icon == icon;
        reactions.erase(own);
        if (same)
            return reactions;
    }
    reactions.append(MessageReaction{icon, ownReactor});
    return reactions;
}

} // namespace

QCoro::Task<> ChatViewModel::react(Message message, QString icon)
{
    if (message.isPending || MessageListModel::isLocal(message))
        co_return;
    const qsizetype at = indexOf(message.id);
    if (at < 0)
        co_return;
    QPointer<ChatViewModel> self(this);
    auto service = m_service;
    Message shown = messages()[at];
    const QList<MessageReaction> rollback = shown.reactions;
    shown.reactions = toggledReaction(rollback, icon);
    m_messages.setRow(at, shown);

    std::optional<QList<MessageReaction>> confirmed;
    try {
        confirmed = co_await service->react(m_conversation.id, message.id, icon);
    } catch (const std::exception& e) {
        if (!self)
            co_return;
        if (const qsizetype now = indexOf(message.id); now >= 0) {
            Message restored = messages()[now];
            restored.reactions = rollback;
            m_messages.setRow(now, restored);
        }
        fail(e, u"ChatViewModel.react"_s);
        co_return;
    }
    if (!self)
        co_return;
    if (const qsizetype now = indexOf(message.id); now >= 0) {
        Message updated = messages()[now];
        updated.reactions = *confirmed;
        m_messages.setRow(now, updated);
    }
    persist();
}

QCoro::Task<> ChatViewModel::deleteMessage(Message message)
{
    if (MessageListModel::isLocal(message)) {
        removeMessages(message.id); // never stored at the service: nothing to ask
        co_return;
    }
    QPointer<ChatViewModel> self(this);
    auto service = m_service;
    try {
        co_await service->deleteMessage(m_conversation.id, message.id);
    } catch (const std::exception& e) {
        if (self)
            fail(e, u"ChatViewModel.deleteMessage"_s);
        co_return;
    }
    if (self)
        removeMessages(message.id);
}

QCoro::Task<> ChatViewModel::setStatus(ConversationStatus status)
{
    QPointer<ChatViewModel> self(this);
    auto service = m_service;
    try {
        co_await service->setStatus(m_conversation.id, status);
    } catch (const std::exception& e) {
        if (self)
            fail(e, u"ChatViewModel.setStatus"_s);
        co_return;
    }
    if (!self)
        co_return;
    Conversation changed = m_conversation;
    changed.status = status;
    setConversation(std::move(changed));
}

QCoro::Task<bool> ChatViewModel::rename(QString name)
{
    const std::optional<QString> normalized = normalizedName(name, maxContactNameLength);
    if (!normalized) {
        setErrorMessage(u"Tên không được để trống và tối đa "_s + QString::number(maxContactNameLength) + u" ký tự"_s);
        co_return false;
    }
    QPointer<ChatViewModel> self(this);
    auto service = m_service;
    std::optional<QString> saved;
    try {
        saved = co_await service->renameContact(m_conversation.id, *normalized);
    } catch (const std::exception& e) {
        if (self)
            fail(e, u"ChatViewModel.rename"_s);
        co_return false;
    }
    if (self) {
        Conversation changed = m_conversation;
        changed.contactName = saved;
        setConversation(std::move(changed));
    }
    co_return true;
}

// --- The screen's entry points --------------------------------------------------------------------------

void ChatViewModel::launchUserWork(std::function<QCoro::Task<>(QPointer<ChatViewModel>)> work)
{
    QPointer<ChatViewModel> self(this);
    m_launch([self, work]() -> QCoro::Task<> {
        if (self)
            co_await work(self);
    });
}

void ChatViewModel::beginLoad()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await load(); });
}

void ChatViewModel::beginRefresh()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await refresh(); });
}

void ChatViewModel::beginLoadOlder()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await loadOlder(); });
}

void ChatViewModel::beginSend(const QString& text)
{
    launchUserWork([text](QPointer<ChatViewModel> self) -> QCoro::Task<> { co_await self->send(text); });
}

void ChatViewModel::beginSendImage(const QByteArray& data, const QString& filename, const QString& mimeType)
{
    launchUserWork([data, filename, mimeType](QPointer<ChatViewModel> self) -> QCoro::Task<> {
        co_await self->sendImage(data, filename, mimeType);
    });
}

void ChatViewModel::beginResend(const QString& messageId)
{
    if (const std::optional<Message> message = findMessage(messageId)) {
        launchUserWork([message = *message](QPointer<ChatViewModel> self) -> QCoro::Task<> {
            co_await self->resend(message);
        });
    }
}

void ChatViewModel::beginReact(const QString& messageId, const QString& icon)
{
    if (const std::optional<Message> message = findMessage(messageId)) {
        launchUserWork([message = *message, icon](QPointer<ChatViewModel> self) -> QCoro::Task<> {
            co_await self->react(message, icon);
        });
    }
}

void ChatViewModel::beginDelete(const QString& messageId)
{
    if (const std::optional<Message> message = findMessage(messageId)) {
        launchUserWork([message = *message](QPointer<ChatViewModel> self) -> QCoro::Task<> {
            co_await self->deleteMessage(message);
        });
    }
}

void ChatViewModel::beginSetStatus(const QString& status)
{
    if (const std::optional<ConversationStatus> value = json::fromRawValue<ConversationStatus>(status)) {
        launchUserWork([value = *value](QPointer<ChatViewModel> self) -> QCoro::Task<> {
            co_await self->setStatus(value);
        });
    }
}

void ChatViewModel::beginRename(const QString& name)
{
    launchUserWork([name](QPointer<ChatViewModel> self) -> QCoro::Task<> {
        const bool saved = co_await self->rename(name);
        if (self)
            Q_EMIT self->renamed(saved);
    });
}

void ChatViewModel::replyTo(const QString& messageId)
{
    setReplyingTo(findMessage(messageId));
}

} // namespace marovelle
