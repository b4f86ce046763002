#include "teamrules.h"

#include "foundation/trimming.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace marovelle::teamrules {

bool validEmail(const QString& email)
{
    // Unicode properties, so that "\s" is any blank and not only the ASCII ones. \A and \z bind to the whole
    // text: "$" alone would also match before a final line break, which is not trimmed.
    static const QRegularExpression pattern(u"\\A[^\\s@]+@[^\\s@]+\\.[^\\s@]+\\z"_s,
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(trimSpacesAndTabs(email)).hasMatch();
}

QString normalizedEmail(const QString& email)
{
    return trimSpacesAndTabs(email).toLower();
}

QStringList switched(QStringList set, const QString& key, bool on)
{
    if (on) {
        if (!set.contains(key))
            set.append(key);
    } else {
        set.removeAll(key);
    }
    return set;
}

DataScope withLabel(DataScope scope, const QString& labelId, bool on)
{
    scope.labelIds = switched(std::move(scope.labelIds), labelId, on);
    return scope;
}

} // namespace marovelle::teamrules
