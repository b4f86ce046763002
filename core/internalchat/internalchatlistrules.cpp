#include "internalchatlistrules.h"

#include "formatting/textfolding.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// Only spaces and tabs: a line break typed into the field stays part of the query.
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && (text[first] == u' ' || text[first] == u'\t'))
        ++first;
    while (last > first && (text[last - 1] == u' ' || text[last - 1] == u'\t'))
        --last;
    return text.mid(first, last - first);
}

} // namespace

QString InternalChatListRules::query(const QString& search)
{
    return foldedForSearch(trimBlanks(search));
}

bool InternalChatListRules::matches(const InternalChatSummary& row, const QString& search)
{
    const QString wanted = query(search);
    return wanted.isEmpty() || foldedForSearch(row.displayName()).contains(wanted);
}

QList<InternalChatSummary> InternalChatListRules::filter(const QList<InternalChatSummary>& rows,
                                                         const QString& search)
{
    if (query(search).isEmpty())
        return rows;
    QList<InternalChatSummary> kept;
    for (const InternalChatSummary& row : rows) {
        if (matches(row, search))
            kept.append(row);
    }
    return kept;
}

QString InternalChatListRules::preview(const InternalChatSummary& row)
{
    const QString base = row.lastMessagePreview && !row.lastMessagePreview->isEmpty() ? *row.lastMessagePreview
                                                                                      : u"Chưa có tin nhắn"_s;
    if (!row.isGroup() || row.lastMessageType == u"system"_s)
        return base;
    const QString sender = row.lastMessageSenderName.value_or(QString());
    if (sender.isEmpty())
        return base;
    // Words are split at the plain space only; a name of spaces alone is its own prefix.
    const QStringList words = sender.split(u' ', Qt::SkipEmptyParts);
    const QString prefix = words.isEmpty() ? sender : words.last();
    return prefix + u": "_s + base;
}

QString InternalChatListRules::badgeText(int unread)
{
    return unread > 99 ? u"99+"_s : QString::number(unread);
}

bool InternalChatListRules::isEmphasised(const InternalChatSummary& row)
{
    return row.unread() >= 1 && !row.isMuted();
}

} // namespace marovelle
