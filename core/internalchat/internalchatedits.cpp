// Reactions, the composer's mention search and deletion. Each change lands only once the service confirmed
// it; a failure shows its text and is reported once.

#include "internalchatviewmodel.h"

#include "formatting/graphemes.h"
#include "formatting/textfolding.h"

using namespace Qt::StringLiterals;

namespace marovelle {

// User cards that come with the reply are merged into the shared m_users before the reactions go
// back, so names are known by the time the caller uses them. An empty set of reactions comes back
// as nullopt.
QCoro::Task<InternalChatBackend::Reactions> InternalChatBackend::react(QString messageId, QString emoji) const
{
    QCoro::Task<ReactionResult> reactCall =
        m_service->reactInternalMessage(m_chatId, std::move(messageId), std::optional<QString>(std::move(emoji)));
    const ReactionResult answer = co_await std::move(reactCall);
    if (answer.users)
        m_users->merge(*answer.users);
    co_return answer.reactions.isEmpty() ? std::nullopt : std::optional(answer.reactions);
}

// Only the last "@" counts: "hi @an" gives "an" and a bare "@" gives "", while "a@b" and "@an b"
// give nullopt.
std::optional<QString> InternalChatViewModel::mentionQuery(const QString& text)
{
    const qsizetype at = text.lastIndexOf(u'@');
    if (at < 0)
        return std::nullopt;
    // An "@" inside a word or an e-mail address starts no mention.
    if (at > 0 && !text.at(at - 1).isSpace())
        return std::nullopt;
    const QString query = text.mid(at + 1);
    if (std::any_of(query.cbegin(), query.cend(), [](QChar c) { return c.isSpace(); }))
        return std::nullopt;
    if (graphemes::count(query) > maxMentionQueryLength)
        return std::nullopt;
    return query;
}

// Members keep the order of m_detail; an empty query offers everyone but the signed-in member.
QList<InternalChatMember> InternalChatViewModel::mentionCandidates(const QString& query) const
{
    if (!m_detail)
        return {};
    const QString folded = foldedForSearch(query);
    QList<InternalChatMember> found;
    for (const InternalChatMember& member : m_detail->members) {
        if (member.userId == m_myId)
            continue;
        // Name and e-mail are folded the same way as the query, or the comparison would miss
        // matches.
        if (folded.isEmpty() || foldedForSearch(member.name).contains(folded)
            || foldedForSearch(member.email.value_or(QString())).contains(folded))
            found.append(member);
    }
    return found;
}

QCoro::Task<> InternalChatBackend::deleteMessage(QString messageId) const
{
    // Not a coroutine itself: the service's own task is handed to the caller.
    return m_service->deleteInternalMessage(m_chatId, std::move(messageId));
}

// Empties the message in place, so its row and id stay in the list.
void InternalChatBackend::markDeleted(InternalMessage& m) const
{
    m.deleted = true;
    m.content.clear();
    m.mediaUrl.reset();
    m.mediaUrls.reset();
}

} // namespace marovelle
