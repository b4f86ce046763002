/*
 * Converts keys between snake case and camel case by pure string work, but not as exact inverses:
 * "userID" becomes "user_id", which comes back as "userId".
 */
#include "keycase.h"

#include <QList>
#include <QStringView>

namespace marovelle::json {

QString camelFromSnake(const QString& key)
{
    const qsizetype first = [&] {
        qsizetype i = 0;
        while (i < key.size() && key[i] == u'_')
            ++i;
        return i;
    }();
    if (first == key.size())
        return key; // empty, or underscores only
    qsizetype last = key.size() - 1;
    // Needs no lower bound, since the return above has ruled out a key without any other
    // character.
    while (key[last] == u'_')
        --last;

    const QStringView core = QStringView(key).mid(first, last - first + 1);
    if (!core.contains(u'_'))
        return key;

    QString out;
    out.reserve(key.size());
    out += QStringView(key).left(first);
    bool firstWord = true;
    // Empty parts are skipped, so a doubled underscore inside the key leaves no trace: "a__b"
    // gives "aB".
    for (const auto word : core.split(u'_', Qt::SkipEmptyParts)) {
        if (firstWord) {
            out += word.toString().toLower();
            firstWord = false;
        } else {
            // The rest of each word is lowered too, so "user_ID" gives "userId".
            out += word.left(1).toString().toUpper();
            out += word.mid(1).toString().toLower();
        }
    }
    out += QStringView(key).mid(last + 1);
    return out;
}

QString snakeFromCamel(const QString& name)
{
    if (name.isEmpty())
        return name;
    QString out;
    out.reserve(name.size() + 4);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (i > 0 && c.isUpper()) {
            const QChar previous = name[i - 1];
            // A digit counts as small here: "line2Text" gives "line2_text".
            const bool afterSmall = previous.isLower() || previous.isDigit();
            // In a run of capitals, the capital just before a small letter starts the next word.
            const bool endsCapitalRun =
                previous.isUpper() && i + 1 < name.size() && name[i + 1].isLower();
            if (afterSmall || endsCapitalRun)
                out += u'_';
        }
        out += c.toLower();
    }
    return out;
}

} // namespace marovelle::json
