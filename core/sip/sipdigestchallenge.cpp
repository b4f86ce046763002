/*
 * Reads a digest challenge into its fields and computes the header value that answers it. The
 * parser walks the text once, collects name and value pairs in a hash, and then takes the fields
 * the answer needs from there. The answer is built from those fields and the arguments alone, so
 * the same input gives the same text.
 */
#include "sipdigestchallenge.h"

#include "foundation/trimming.h"

#include <QCryptographicHash>
#include <QHash>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// Hashes the UTF-8 bytes and returns lower-case hex. The case matters, because these digits are
// themselves hashed again as text in the final response.
QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace

std::optional<SipDigestChallenge> SipDigestChallenge::parse(const QString& value)
{
    if (!value.toLower().startsWith("digest"_L1))
        return std::nullopt;
    QHash<QString, QString> pairs;
    QString key;
    QString current;
    bool inValue = false;
    bool quoted = false;
    // Runs at each unquoted comma after a value and once after the loop, as the last pair has no
    // comma behind it. An empty name is dropped, so a trailing comma does no harm; a repeated name
    // keeps the later value.
    auto endPair = [&] {
        const QString name = trimSpacesAndTabs(key).toLower();
        if (!name.isEmpty())
            pairs.insert(name, trimSpacesAndTabs(current));
        key.clear();
        current.clear();
        inValue = false;
        quoted = false;
    };
    for (const QChar c : QStringView(value).mid(6)) {
        if (!inValue) {
            if (c == u'=')
                inValue = true;
            else if (c != u',')
                key += c;
        } else if (c == u'"') {
            // The quotes only switch the comma rule and are not stored: qop="auth,auth-int" stays
            // one pair with the value auth,auth-int.
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            endPair();
        } else {
            current += c;
        }
    }
    endPair();

    if (!pairs.contains(u"realm"_s) || !pairs.contains(u"nonce"_s))
        return std::nullopt;
    SipDigestChallenge challenge;
    challenge.realm = pairs.value(u"realm"_s);
    challenge.nonce = pairs.value(u"nonce"_s);
    if (pairs.contains(u"opaque"_s))
        challenge.opaque = pairs.value(u"opaque"_s);
    challenge.algorithm = pairs.value(u"algorithm"_s, u"MD5"_s).toUpper();
    for (const QString& piece : pairs.value(u"qop"_s).split(u',', Qt::SkipEmptyParts)) {
        if (trimSpacesAndTabs(piece).toLower() == "auth"_L1)
            challenge.qop = u"auth"_s;
    }
    return challenge;
}

QString SipDigestChallenge::authorization(const QString& username, const QString& password, const QString& method,
                                          const QString& uri, qint64 nc, const QString& cnonce) const
{
    const QString ha1 = md5(username + u':' + realm + u':' + password);
    const QString ha2 = md5(method + u':' + uri);
    // Eight hex digits with leading zeros: 1 becomes 00000001 and 10 becomes 0000000a. The hash
    // and the nc parameter must carry this same text, or the server computes another response.
    const QString count = u"%1"_s.arg(quint32(nc), 8, 16, QChar(u'0'));
    const QString response = qop ? md5(ha1 + u':' + nonce + u':' + count + u':' + cnonce + ":auth:"_L1 + ha2)
                                 : md5(ha1 + u':' + nonce + u':' + ha2);
    QStringList parts{
        u"username=\"%1\""_s.arg(username), u"realm=\"%1\""_s.arg(realm), u"nonce=\"%1\""_s.arg(nonce),
        u"uri=\"%1\""_s.arg(uri),           u"response=\"%1\""_s.arg(response), u"algorithm=MD5"_s,
    };
    if (qop)
        parts << u"qop=auth"_s << u"nc="_s + count << u"cnonce=\"%1\""_s.arg(cnonce);
    if (opaque)
        parts << u"opaque=\"%1\""_s.arg(*opaque);
    return "Digest "_L1 + parts.join(", "_L1);
}

} // namespace marovelle
