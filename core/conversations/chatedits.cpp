// Edits of the open chat: reactions (shown at once, then confirmed or rolled back), deletion, status and
// contact rename (both applied only once the service confirms), and the screen's entry points.

#include "chatviewmodel.h"

#include "foundation/normalizedname.h"

using namespace Qt::StringLiterals;

namespace marovelle {

void CustomerChatBackend::toggleReaction(Message& m, const QString& icon) const
{
    const QString own = u"Bạn"_s;
    const auto mine = std::find_if(m.reactions.begin(), m.reactions.end(),
                                   [&own](const MessageReaction& r) { return r.reactorName == own; });
    if (mine != m.reactions.end()) {
        const bool same = mine->icon == icon;
        m.reactions.erase(mine);
        if (same)
            return;
    }
    m.reactions.append(MessageReaction{icon, own});
}

QCoro::Task<CustomerChatBackend::Reactions> CustomerChatBackend::react(QString messageId, QString icon) const
{
    return m_service->react(m_conversationId, std::move(messageId), std::move(icon));
}

QCoro::Task<> CustomerChatBackend::deleteMessage(QString messageId) const
{
    return m_service->deleteMessage(m_conversationId, std::move(messageId));
}

QCoro::Task<> ChatViewModel::setStatus(ConversationStatus status)
{
    auto statusCall =
        run("setStatus", [service = m_service, id = m_conversation.id, status] { return service->setStatus(id, status); });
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
    auto renameCall = run("rename", [service = m_service, id = m_conversation.id, name = *normalized] {
        return service->renameContact(id, name);
    });
    const std::optional<QString> saved = co_await std::move(renameCall);
    if (!saved)
        co_return false;
    Conversation changed = m_conversation;
    changed.contactName = *saved;
    setConversation(std::move(changed));
    co_return true;
}

// --- The screen's entry points --------------------------------------------------------------------------

void ChatViewModel::beginSetStatus(const QString& status)
{
    if (const std::optional<ConversationStatus> value = json::fromRawValue<ConversationStatus>(status)) {
        launch([this, value = *value] { return setStatus(value); });
    }
}

void ChatViewModel::beginRename(const QString& name)
{
    auto done = whileAlive(this, [this](bool saved) { Q_EMIT renamed(saved); });
    launcher()([this, name, done]() -> QCoro::Task<> { done(co_await rename(name)); });
}

} // namespace marovelle
