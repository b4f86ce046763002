/*
 * Reads the identity settings from an XML property list. load() reads the file and parse() does
 * the rest: readStrings() collects the string entries, then each setting is trimmed and copied
 * into a config that already holds the default addresses. Unreadable XML yields no config at all,
 * while a missing or rejected single setting leaves its default in place.
 */
#include "identityconfig.h"

#include "config/appconfig.h"
#include "identitylogging.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// The string values of the top-level dictionary of an XML property list.
std::optional<QHash<QString, QString>> readStrings(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    QHash<QString, QString> values;
    // Counts open elements: the root is 1, its dictionary 2 and the keys and values 3. Entries of
    // nested dictionaries lie deeper and are skipped.
    int depth = 0;
    bool inTopDict = false;
    QString pendingKey;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const auto name = xml.name();
            if (depth == 2 && name == "dict"_L1) {
                inTopDict = true;
            } else if (inTopDict && depth == 3 && name == "key"_L1) {
                pendingKey = xml.readElementText();
                // readElementText() has already consumed the end tag, so the loop will not see it
                // and the depth is lowered by hand.
                --depth;
            } else if (inTopDict && depth == 3 && name == "string"_L1) {
                const QString text = xml.readElementText();
                --depth;
                if (!pendingKey.isEmpty())
                    values.insert(pendingKey, text);
                // A key serves one value only; a second string straight after it is dropped. When
                // a key occurs twice, the later value replaces the earlier.
                pendingKey.clear();
            } else if (inTopDict && depth == 3) {
                pendingKey.clear(); // a value of another type: not a setting of ours
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    // An XML error discards the values read before it as well, so a truncated file is never half
    // applied.
    if (xml.hasError() || !inTopDict)
        return std::nullopt;
    return values;
}

// Leaves target as it was when the key is missing, blank or refused, which is how the defaults
// survive.
void takeURL(const QHash<QString, QString>& values, const QString& key, QUrl& target)
{
    const QString text = values.value(key).trimmed();
    if (text.isEmpty())
        return;
    const QUrl url(text, QUrl::StrictMode);
    if (!AppConfig::isAcceptableServiceURL(url)) {
        qCWarning(lcIdentity) << "ignoring" << key << "(must be https, or http to this machine)";
        return;
    }
    target = url;
}

std::optional<QString> nonEmpty(const QHash<QString, QString>& values, const QString& key)
{
    const QString text = values.value(key).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

std::optional<IdentityConfig> IdentityConfig::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.readAll());
}

std::optional<IdentityConfig> IdentityConfig::parse(const QByteArray& propertyList)
{
    const auto values = readStrings(propertyList);
    if (!values)
        return std::nullopt;
    IdentityConfig config;
    // Unlike the optional settings, a missing API key does not show as absent: it is an empty
    // string and parsing still succeeds.
    config.apiKey = values->value(u"API_KEY"_s).trimmed();
    config.clientId = nonEmpty(*values, u"CLIENT_ID"_s);
    config.clientSecret = nonEmpty(*values, u"CLIENT_SECRET"_s);
    config.appleServiceId = nonEmpty(*values, u"APPLE_SERVICE_ID"_s);
    takeURL(*values, u"IDENTITY_URL"_s, config.identityURL);
    takeURL(*values, u"SECURE_TOKEN_URL"_s, config.secureTokenURL);
    takeURL(*values, u"GOOGLE_AUTHORIZATION_URL"_s, config.googleAuthorizationURL);
    takeURL(*values, u"GOOGLE_TOKEN_URL"_s, config.googleTokenURL);
    takeURL(*values, u"GOOGLE_REVOCATION_URL"_s, config.googleRevocationURL);
    takeURL(*values, u"APPLE_AUTHORIZATION_URL"_s, config.appleAuthorizationURL);
    return config;
}

} // namespace marovelle
