#include "jsoncontext.h"

#include "keycase.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace marovelle::json {

namespace {

// Replies repeat the same few dozen keys thousands of times; converting each once per thread saves an
// allocation per key per record. The bound keeps a hostile reply with endless distinct keys from growing it.
const QString& convertedKey(const QString& key)
{
    thread_local QHash<QString, QString> cache;
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    if (cache.size() > 4096)
        cache.clear();
    return *cache.insert(key, camelFromSnake(key));
}

QString jsonKind(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null: return u"null"_s;
    case QJsonValue::Bool: return u"a boolean"_s;
    case QJsonValue::Double: return u"a number"_s;
    case QJsonValue::String: return u"a string"_s;
    case QJsonValue::Array: return u"an array"_s;
    case QJsonValue::Object: return u"an object"_s;
    case QJsonValue::Undefined: break;
    }
    return u"nothing"_s;
}
} // namespace

DecodingError DecodeContext::typeMismatch(const QString& expected, const QJsonValue& found) const
{
    return DecodingError::typeMismatch(expected, m_path,
                                       u"Expected to decode "_s + expected + u" but found "_s + jsonKind(found) + u" instead."_s);
}

DecodingError DecodeContext::valueNotFound(const QString& expected) const
{
    return DecodingError::valueNotFound(expected, m_path, u"Expected "_s + expected + u" value but found null instead."_s);
}

DecodingError DecodeContext::keyNotFound(QLatin1StringView key) const
{
    return DecodingError::keyNotFound(QString(key), m_path, u"No value associated with key "_s + key + u'.');
}

DecodingError DecodeContext::dataCorrupted(const QString& debug) const
{
    return DecodingError::dataCorrupted(m_path, debug);
}

ObjectKeys::ObjectKeys(const QJsonObject& object, Keys keys) : m_object(object), m_keys(keys) {}

std::optional<QJsonValue> ObjectKeys::find(QLatin1StringView name) const
{
    // A field name has no "_", so a wire key equal to it is left alone by the conversion and matches as is.
    const auto direct = m_object.constFind(name);
    if (direct != m_object.constEnd())
        return direct.value();
    if (m_keys != Keys::SnakeCase)
        return std::nullopt;

    if (!m_converted) {
        m_converted = true;
        for (auto it = m_object.constBegin(); it != m_object.constEnd(); ++it) {
            if (it.key().contains(u'_'))
                m_snakeKeys.emplace_back(convertedKey(it.key()), it.key());
        }
    }
    for (const auto& [converted, original] : m_snakeKeys) {
        if (converted == name)
            return m_object.value(original);
    }
    return std::nullopt;
}

} // namespace marovelle::json
