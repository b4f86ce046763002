/*
 * Keeps the open conversation's record in step with what the service confirms. A status change or
 * rename runs as a call through the chat's load state, and only its success reaches change(),
 * which edits the record and signals. The start functions hand the launcher a shared pointer, so
 * the object must already be owned by one.
 */
#include "conversationstate.h"

#include "foundation/normalizedname.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QCoro::Task<> ConversationState::setStatus(ConversationStatus status)
{
    auto statusCall = m_shown.run(
        u"ConversationState.setStatus"_s,
        [service = m_service, id = m_conversation.id, status] { return service->setStatus(id, status); },
        LoadState::Busy::Quiet);
    if (co_await std::move(statusCall))
        change([status](Conversation& c) { c.status = status; });
}

QCoro::Task<bool> ConversationState::rename(QString name)
{
    // A name that breaks the rule is refused here with a shown error, before any call to the
    // service.
    const std::optional<QString> normalized = normalizedName(name, maxContactNameLength);
    if (!normalized) {
        m_shown.setError(u"Tên không được để trống và tối đa "_s + QString::number(maxContactNameLength) + u" ký tự"_s);
        co_return false;
    }
    auto renameCall = m_shown.run(
        u"ConversationState.rename"_s,
        [service = m_service, id = m_conversation.id, name = *normalized] { return service->renameContact(id, name); },
        LoadState::Busy::Quiet);
    // The record takes the name the service returns, which may differ from the one sent.
    const std::optional<QString> saved = co_await std::move(renameCall);
    if (saved)
        change([&saved](Conversation& c) { c.contactName = *saved; });
    co_return saved.has_value();
}

void ConversationState::startSetStatus(const QString& status)
{
    if (const std::optional<ConversationStatus> value = json::fromRawValue<ConversationStatus>(status))
        m_launch.launch(shared_from_this(), [value = *value](ConversationState& c) { return c.setStatus(value); });
}

void ConversationState::startRename(const QString& name)
{
    m_launch.launch(shared_from_this(), [name](ConversationState& c) -> QCoro::Task<> {
        const bool saved = co_await c.rename(name);
        Q_EMIT c.renamed(saved);
    });
}

void ConversationState::change(const std::function<void(Conversation&)>& edit)
{
    // The edit is made on a copy, so that an equal result, such as marking a read chat read again,
    // sends no signal.
    Conversation edited = m_conversation;
    edit(edited);
    if (edited == m_conversation)
        return;
    m_conversation = std::move(edited);
    Q_EMIT changed();
}

} // namespace marovelle
