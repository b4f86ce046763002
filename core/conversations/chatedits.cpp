// Edits of the open chat: reactions (shown at once, then confirmed or rolled back) and deletion.

#include "chatviewmodel.h"

using namespace Qt::StringLiterals;

namespace marovelle {

// Leaves at most one reaction under the name "Bạn", provided the list held at most one before:
// with icon A there, choosing B removes A and appends B at the end, and choosing B again leaves
// none. The entries of other names stay as they are.
void CustomerChatBackend::toggleReaction(Message& m, const QString& icon) const
{
    const QString own = u"Bạn"_s;
    const auto mine = std::find_if(m.reactions.begin(), m.reactions.end(),
                                   [&own](const MessageReaction& r) { return r.reactorName == own; });
    if (mine != m.reactions.end()) {
        // Compared before erase(), which invalidates the iterator.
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

} // namespace marovelle
