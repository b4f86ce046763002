// Edits of the open chat: reactions (shown at once, then confirmed or rolled back), deletion, status and
// contact rename (both applied only once the service confirms), and the screen's entry points.

#include "chatviewmodel.h"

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
    Message shown = messages()[at];
    const QList<MessageReaction> rollback = shown.reactions;
    shown.reactions = toggledReaction(rollback, icon);
    m_flow.list().setRow(at, shown);

    auto reactCall = work().run(
        u"ChatViewModel.react"_s,
        [service = m_service, id = m_conversation.id, messageId = message.id, icon] {
            return service->react(id, messageId, icon);
        },
        LoadState::Busy::Quiet);
    const std::optional<QList<MessageReaction>> confirmed = co_await std::move(reactCall);
    if (const qsizetype now = indexOf(message.id); now >= 0) {
        Message updated = messages()[now];
        updated.reactions = confirmed ? *confirmed : rollback;
        m_flow.list().setRow(now, updated);
    }
    if (confirmed)
        persist();
}

QCoro::Task<> ChatViewModel::deleteMessage(Message message)
{
    if (MessageListModel::isLocal(message)) {
        m_flow.remove(message.id); // never stored at the service: nothing to ask
        co_return;
    }
    auto deleteCall = work().run(
        u"ChatViewModel.deleteMessage"_s,
        [service = m_service, id = m_conversation.id, messageId = message.id] {
            return service->deleteMessage(id, messageId);
        },
        LoadState::Busy::Quiet);
    if (co_await std::move(deleteCall))
        m_flow.remove(message.id);
}

QCoro::Task<> ChatViewModel::setStatus(ConversationStatus status)
{
    auto statusCall = work().run(
        u"ChatViewModel.setStatus"_s,
        [service = m_service, id = m_conversation.id, status] { return service->setStatus(id, status); },
        LoadState::Busy::Quiet);
    if (!co_await std::move(statusCall))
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
    auto renameCall = work().run(
        u"ChatViewModel.rename"_s,
        [service = m_service, id = m_conversation.id, name = *normalized] { return service->renameContact(id, name); },
        LoadState::Busy::Quiet);
    const std::optional<QString> saved = co_await std::move(renameCall);
    if (!saved)
        co_return false;
    Conversation changed = m_conversation;
    changed.contactName = *saved;
    setConversation(std::move(changed));
    co_return true;
}

// --- The screen's entry points --------------------------------------------------------------------------

void ChatViewModel::beginSend(const QString& text)
{
    launcher()([this, text]() -> QCoro::Task<> { co_await send(text); });
}

void ChatViewModel::beginSendImage(const QByteArray& data, const QString& filename, const QString& mimeType)
{
    launcher()([this, data, filename, mimeType]() -> QCoro::Task<> { co_await sendImage(data, filename, mimeType); });
}

void ChatViewModel::beginResend(const QString& messageId)
{
    if (const std::optional<Message> message = findMessage(messageId)) {
        launcher()([this, message = *message]() -> QCoro::Task<> { co_await resend(message); });
    }
}

void ChatViewModel::beginReact(const QString& messageId, const QString& icon)
{
    if (const std::optional<Message> message = findMessage(messageId)) {
        launcher()([this, message = *message, icon]() -> QCoro::Task<> { co_await react(message, icon); });
    }
}

void ChatViewModel::beginDelete(const QString& messageId)
{
    if (const std::optional<Message> message = findMessage(messageId)) {
        launcher()([this, message = *message]() -> QCoro::Task<> { co_await deleteMessage(message); });
    }
}

void ChatViewModel::beginSetStatus(const QString& status)
{
    if (const std::optional<ConversationStatus> value = json::fromRawValue<ConversationStatus>(status)) {
        launcher()([this, value = *value]() -> QCoro::Task<> { co_await setStatus(value); });
    }
}

void ChatViewModel::beginRename(const QString& name)
{
    auto done = whileAlive(this, [this](bool saved) { Q_EMIT renamed(saved); });
    launcher()([this, name, done]() -> QCoro::Task<> { done(co_await rename(name)); });
}

void ChatViewModel::replyTo(const QString& messageId)
{
    setReplyingTo(findMessage(messageId));
}

} // namespace marovelle
