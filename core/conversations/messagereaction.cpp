#include "messagereaction.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace marovelle {

QString MessageReaction::emoji() const
{
    static const QHash<QString, QString> codes{
        {u"/-heart"_s, u"\u2764\uFE0F"_s},   {u"/-strong"_s, u"\U0001F44D"_s}, {u":>"_s, u"\U0001F606"_s},
        {u":o"_s, u"\U0001F62E"_s},          {u":-(("_s, u"\U0001F622"_s},     {u":-h"_s, u"\U0001F621"_s},
        {u";xx"_s, u"\U0001F60D"_s},         {u"/-weak"_s, u"\U0001F44E"_s},
    };
    return codes.value(icon, icon);
}

QList<std::pair<QString, int>> MessageReaction::grouped(const QList<MessageReaction>& reactions)
{
    QList<std::pair<QString, int>> groups;
    QHash<QString, qsizetype> position;
    for (const MessageReaction& reaction : reactions) {
        const QString emoji = reaction.emoji();
        const auto found = position.constFind(emoji);
        if (found != position.constEnd()) {
            ++groups[*found].second;
        } else {
            position.insert(emoji, groups.size());
            groups.append({emoji, 1});
        }
    }
    return groups;
}

} // namespace marovelle
