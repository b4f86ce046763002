/*
 * Rebuilds QML's mention entries as typed mentions, in their order, and lets MentionStyle write
 * the rich text.
 */
#include "internalmentionhtml.h"

#include "internalchat/mentionstyle.h"

using namespace Qt::StringLiterals;
using namespace marovelle;

QString InternalMentionHtml::of(const QString& content, const QVariantList& mentions, bool mine, const QString& myId)
{
    QList<InternalMessage::Mention> list;
    for (const QVariant& entry : mentions) {
        const QVariantMap map = entry.toMap();
        // A missing key gives an empty string, so an incomplete entry is passed on, not dropped.
        list.append({map.value(u"userId"_s).toString(), map.value(u"name"_s).toString()});
    }
    return MentionStyle::html(content, list, mine, myId);
}
