// Reactions, the composer's mention search and deletion. Each change lands only once the service confirmed
// it; a failure shows its text and is reported once.

#include "internalchatviewmodel.h"

#include "formatting/textfolding.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// Characters as the member sees them: an emoji or a letter with its accents counts once.
int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

QCoro::Task<> InternalChatViewModel::react(InternalMessage message, QString emoji)
{
    if (message.isDeleted() || message.isSystem())
        co_return;
    auto reactCall = work().run(
        u"InternalChatViewModel.react"_s,
        [service = m_service, chatId = m_summary.id, messageId = message.id, chosen = std::optional<QString>(emoji)] {
            return service->reactInternalMessage(chatId, messageId, chosen);
        },
        LoadState::Busy::Quiet);
    const std::optional<ReactionResult> result = co_await std::move(reactCall);
    if (!result)
        co_return;
    // The message given, not the reply's id: the list may have changed meanwhile, so look it up again.
    editMessage(message.id, [&result](InternalMessage& m) {
        m.reactions = result->reactions.isEmpty() ? std::nullopt : std::optional(result->reactions);
    });
    if (result->users)
        mergeUsers(*result->users);
}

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
    if (graphemeCount(query) > maxMentionQueryLength)
        return std::nullopt;
    return query;
}

QList<InternalChatMember> InternalChatViewModel::mentionCandidates(const QString& query) const
{
    if (!m_detail)
        return {};
    const QString folded = foldedForSearch(query);
    QList<InternalChatMember> found;
    for (const InternalChatMember& member : m_detail->members) {
        if (member.userId == m_myId)
            continue;
        if (folded.isEmpty() || foldedForSearch(member.name).contains(folded)
            || foldedForSearch(member.email.value_or(QString())).contains(folded))
            found.append(member);
    }
    return found;
}

QCoro::Task<> InternalChatViewModel::deleteMessage(InternalMessage message)
{
    auto deleteCall = work().run(
        u"InternalChatViewModel.deleteMessage"_s,
        [service = m_service, chatId = m_summary.id, messageId = message.id] {
            return service->deleteInternalMessage(chatId, messageId);
        },
        LoadState::Busy::Quiet);
    if (!co_await std::move(deleteCall))
        co_return;
    // Shown as deleted in its place; the file name stays so the bubble can still say what it was.
    editMessage(message.id, [](InternalMessage& m) {
        m.deleted = true;
        m.content.clear();
        m.mediaUrl.reset();
        m.mediaUrls.reset();
    });
}

} // namespace marovelle
