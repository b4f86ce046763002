/*
 * Answers a chat composer's questions about a text or a photo's name from the arguments alone,
 * keeping no state.
 */
#include "chatcomposerrules.h"

using namespace Qt::StringLiterals;

namespace marovelle::ChatComposerRules {

bool canSend(const QString& draft)
{
    return !draft.trimmed().isEmpty();
}

QString oneLine(QString text)
{
    for (QChar& c : text) {
        // Characters are replaced one for one, so the length stays the same and "\r\n" becomes two
        // spaces.
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

QList<QString> mentionIds(const QString& text, const QMap<QString, QString>& pending)
{
    QList<QString> ids;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        // Two colleagues picked under the same name are both returned for a single "@" mention of
        // it.
        if (text.contains(u'@' + it.value(), Qt::CaseSensitive))
            ids.append(it.key());
    }
    return ids;
}

QString photoFileName(qint64 stamp, std::optional<int> number)
{
    const QString numbered = number ? u"-"_s + QString::number(*number) : QString();
    return u"photo-"_s + QString::number(stamp) + numbered + u".jpg"_s;
}

} // namespace marovelle::ChatComposerRules
