#include "pathsegment.h"

#include <QUrl>

namespace marovelle::api {

QString segment(const QString& value)
{
    // Dots are unreserved, so a value of "." or ".." would survive encoding and then be taken as "this
    // folder" or "the parent folder"; encode them explicitly in that one case.
    if (value == u"." || value == u"..")
        return QString(value).replace(u'.', QStringLiteral("%2E"));
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString queryComponent(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace marovelle::api
