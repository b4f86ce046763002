/*
 * Percent-encodes text for request addresses; both functions encode alike, and only the path one
 * refuses values.
 */
#include "pathsegment.h"

#include "apierror.h"

#include <QUrl>

namespace marovelle::api {

QString segment(const QString& value)
{
    if (value.isEmpty() || value == u"." || value == u"..")
        throw APIError(0, QStringLiteral("Đường dẫn yêu cầu không hợp lệ"));
    // Encoded output is plain ASCII, so Latin-1 loses nothing: "a/b" becomes "a%2Fb".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString queryComponent(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace marovelle::api
