#include "multipartbody.h"

#include <QRegularExpression>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace marovelle::chatapi {

namespace {

QByteArray safeFilename(const QString& filename)
{
    QString name = filename;
    name.remove(u'\r');
    name.remove(u'\n');
    // A quoted string's escapes: a backslash left alone would escape the closing quote (or an escaped quote's
    // backslash), ending the name early and letting the rest of it become parameters of its own.
    name.replace(u'\\', u"\\\\"_s);
    name.replace(u'"', u"\\\""_s);
    return name.toUtf8();
}

QByteArray safeMimeType(const QString& mimeType)
{
    // Anchored to the whole text: "$" alone would also match before a final line feed.
    static const QRegularExpression plainType(QRegularExpression::anchoredPattern(
        u"[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*/[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*"_s));
    if (plainType.match(mimeType).hasMatch())
        return mimeType.toLatin1();
    return "application/octet-stream";
}

} // namespace

QByteArray newMultipartBoundary()
{
    return "Boundary-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper();
}

QByteArray multipartBody(const QByteArray& boundary, const QByteArray& data, const QString& filename,
                         const QString& mimeType)
{
    QByteArray body;
    body.reserve(data.size() + 256);
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"file\"; filename=\"" + safeFilename(filename) + "\"\r\n";
    body += "Content-Type: " + safeMimeType(mimeType) + "\r\n";
    body += "\r\n";
    body += data;
    body += "\r\n--" + boundary + "--\r\n";
    return body;
}

} // namespace marovelle::chatapi
