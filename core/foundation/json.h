#pragma once

// The decoding kit: every record that crosses the wire or our cache files is read and written here.
//
// A record is a plain struct that lists its fields once, in a static fields() table:
//
//     struct Workspace {
//         QString id;
//         QString name;
//         std::optional<QString> ownerId;
//         bool operator==(const Workspace&) const = default;
//         static constexpr auto fields() {
//             return std::tuple{json::field("id", &Workspace::id), json::field("name", &Workspace::name),
//                               json::field("ownerId", &Workspace::ownerId)};
//         }
//     };
//
// A plain member is required (missing -> keyNotFound, null -> valueNotFound, wrong type -> typeMismatch); a
// std::optional member is absent when the key is missing or null; json::defaulted keeps the member's default
// when missing or null; json::lenient keeps it on any failure. Records that need logic of their own provide
// `static T fromJson(json::ObjectReader&)` and `void toJson(QJsonObject&, json::Keys) const` instead.

#include "decodingerror.h"
#include "encodingerror.h"
#include "isodate.h"
#include "jsoncontext.h"
#include "keycase.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>

namespace marovelle::json {

template<typename T>
struct Codec;

template<typename T>
struct IsOptional : std::false_type {};
template<typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

enum class Mode { Required, Optional, Defaulted, Lenient };

template<typename Record, typename Member>
struct Field {
    QLatin1StringView name;
    Member Record::*member;
    Mode mode;
};

template<typename Record, typename Member, std::size_t N>
constexpr Field<Record, Member> field(const char (&name)[N], Member Record::*member)
{
    return {QLatin1StringView(name, N - 1), member, IsOptional<Member>::value ? Mode::Optional : Mode::Required};
}

// Missing or null keeps the member's default; a value of the wrong type still fails the record.
template<typename Record, typename Member, std::size_t N>
constexpr Field<Record, Member> defaulted(const char (&name)[N], Member Record::*member)
{
    return {QLatin1StringView(name, N - 1), member, Mode::Defaulted};
}

// Any failure keeps the member's default: for records that must survive a sloppy service.
template<typename Record, typename Member, std::size_t N>
constexpr Field<Record, Member> lenient(const char (&name)[N], Member Record::*member)
{
    return {QLatin1StringView(name, N - 1), member, Mode::Lenient};
}

template<typename T>
concept TableRecord = requires { T::fields(); };

template<typename T>
concept CustomRecord = requires(const T& value, QJsonObject& out, Keys keys) { value.toJson(out, keys); };

// Reads the fields of one object; what a record's fromJson() works with.
class ObjectReader {
public:
    ObjectReader(const QJsonObject& object, DecodeContext& context) : m_keys(object, context.keys()), m_context(context) {}

    DecodeContext& context() { return m_context; }
    std::optional<QJsonValue> raw(QLatin1StringView name) const { return m_keys.find(name); }
    bool contains(QLatin1StringView name) const { return m_keys.find(name).has_value(); }

    template<typename T>
    T required(QLatin1StringView name)
    {
        const auto value = m_keys.find(name);
        if (!value)
            throw m_context.keyNotFound(name);
        PathStep step(m_context, CodingKey::field(name));
        if (value->isNull())
            throw m_context.valueNotFound(Codec<T>::typeName());
        return Codec<T>::decode(*value, m_context);
    }

    template<typename T>
    std::optional<T> optional(QLatin1StringView name)
    {
        const auto value = m_keys.find(name);
        if (!value || value->isNull())
            return std::nullopt;
        PathStep step(m_context, CodingKey::field(name));
        return Codec<T>::decode(*value, m_context);
    }

    template<typename T>
    void defaulted(QLatin1StringView name, T& target)
    {
        if (auto value = optional<T>(name))
            target = std::move(*value);
    }

    template<typename T>
    void lenient(QLatin1StringView name, T& target)
    {
        try {
            defaulted(name, target);
        } catch (const DecodingError&) {
        }
    }

    template<typename Record, typename Member>
    void read(Record& record, const Field<Record, Member>& f)
    {
        Member& target = record.*(f.member);
        if constexpr (IsOptional<Member>::value) {
            using Inner = typename Member::value_type;
            if (f.mode == Mode::Lenient) {
                try {
                    target = optional<Inner>(f.name);
                } catch (const DecodingError&) {
                }
            } else {
                target = optional<Inner>(f.name);
            }
        } else {
            switch (f.mode) {
            case Mode::Required:
            case Mode::Optional: target = required<Member>(f.name); break;
            case Mode::Defaulted: defaulted(f.name, target); break;
            case Mode::Lenient: lenient(f.name, target); break;
            }
        }
    }

private:
    ObjectKeys m_keys;
    DecodeContext& m_context;
};

inline QString fieldKey(QLatin1StringView name, Keys keys)
{
    return keys == Keys::SnakeCase ? snakeFromCamel(QString(name)) : QString(name);
}

// --- Codecs of the leaf types --------------------------------------------------------------------------

template<>
struct Codec<QString> {
    static QString typeName() { return QStringLiteral("String"); }
    static QString decode(const QJsonValue& v, DecodeContext& c)
    {
        if (!v.isString())
            throw c.typeMismatch(typeName(), v);
        return v.toString();
    }
    static QJsonValue encode(const QString& v, Keys) { return v; }
};

template<>
struct Codec<bool> {
    static QString typeName() { return QStringLiteral("Bool"); }
    static bool decode(const QJsonValue& v, DecodeContext& c)
    {
        if (!v.isBool())
            throw c.typeMismatch(typeName(), v);
        return v.toBool();
    }
    static QJsonValue encode(bool v, Keys) { return v; }
};

template<typename I>
    requires(std::integral<I> && !std::same_as<I, bool>)
struct Codec<I> {
    static QString typeName() { return QStringLiteral("Int"); }
    static I decode(const QJsonValue& v, DecodeContext& c)
    {
        if (!v.isDouble())
            throw c.typeMismatch(typeName(), v);
        const double d = v.toDouble();
        // A number with a fraction, or one the integer cannot hold, is not an integer of ours.
        if (std::trunc(d) != d || d < double(std::numeric_limits<I>::min()) || d >= double(std::numeric_limits<I>::max()))
            throw c.dataCorrupted(QStringLiteral("Parsed JSON number <%1> does not fit in %2.").arg(d).arg(typeName()));
        return static_cast<I>(d);
    }
    static QJsonValue encode(I v, Keys) { return static_cast<qint64>(v); }
};

template<>
struct Codec<double> {
    static QString typeName() { return QStringLiteral("Double"); }
    static double decode(const QJsonValue& v, DecodeContext& c)
    {
        if (!v.isDouble())
            throw c.typeMismatch(typeName(), v);
        return v.toDouble();
    }
    static QJsonValue encode(double v, Keys)
    {
        if (!std::isfinite(v))
            throw EncodingError(QStringLiteral("số không hữu hạn: ") + QString::number(v));
        return v;
    }
};

template<>
struct Codec<QDateTime> {
    static QString typeName() { return QStringLiteral("String"); }
    static QDateTime decode(const QJsonValue& v, DecodeContext& c)
    {
        if (!v.isString())
            throw c.typeMismatch(typeName(), v);
        const QString text = v.toString();
        const auto parsed =
            c.keys() == Keys::CacheFile ? parseWholeSecondDateTime(text) : parseInternetDateTime(text);
        if (parsed)
            return *parsed;
        throw c.dataCorrupted(QStringLiteral("Ngày không hợp lệ: ") + text);
    }
    static QJsonValue encode(const QDateTime& v, Keys keys)
    {
        return keys == Keys::CacheFile ? formatWholeSecondDateTime(v) : formatInternetDateTime(v);
    }
};

// Any JSON value, kept as it is (free-form metadata, values of custom fields).
template<>
struct Codec<QJsonValue> {
    static QString typeName() { return QStringLiteral("JSONValue"); }
    static QJsonValue decode(const QJsonValue& v, DecodeContext&) { return v; }
    static QJsonValue encode(const QJsonValue& v, Keys) { return v; }
};

template<typename T>
struct Codec<std::optional<T>> {
    static QString typeName() { return QStringLiteral("Optional<") + Codec<T>::typeName() + u'>'; }
    static std::optional<T> decode(const QJsonValue& v, DecodeContext& c)
    {
        if (v.isNull() || v.isUndefined())
            return std::nullopt;
        return Codec<T>::decode(v, c);
    }
    static QJsonValue encode(const std::optional<T>& v, Keys keys)
    {
        return v ? Codec<T>::encode(*v, keys) : QJsonValue(QJsonValue::Null);
    }
};

template<typename T>
struct Codec<QList<T>> {
    static QString typeName() { return QStringLiteral("Array<Any>"); }
    static QList<T> decode(const QJsonValue& v, DecodeContext& c)
    {
        if (!v.isArray())
            throw c.typeMismatch(typeName(), v);
        const QJsonArray array = v.toArray();
        QList<T> out;
        out.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            PathStep step(c, CodingKey::position(int(i)));
            const QJsonValue element = array.at(i);
            if (element.isNull() && !IsOptional<T>::value)
                throw c.valueNotFound(Codec<T>::typeName());
            out.append(Codec<T>::decode(element, c));
        }
        return out;
    }
    static QJsonValue encode(const QList<T>& v, Keys keys)
    {
        QJsonArray array;
        for (const auto& element : v)
            array.append(Codec<T>::encode(element, keys));
        return array;
    }
};

// A map of free keys (label colours, custom field values): its keys are data and are never converted.
template<typename T>
struct Codec<QMap<QString, T>> {
    static QString typeName() { return QStringLiteral("Dictionary<String, Any>"); }
    static QMap<QString, T> decode(const QJsonValue& v, DecodeContext& c)
    {
        if (!v.isObject())
            throw c.typeMismatch(typeName(), v);
        const QJsonObject object = v.toObject();
        QMap<QString, T> out;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            PathStep step(c, CodingKey::key(it.key()));
            out.insert(it.key(), Codec<T>::decode(it.value(), c));
        }
        return out;
    }
    static QJsonValue encode(const QMap<QString, T>& v, Keys keys)
    {
        QJsonObject object;
        for (auto it = v.constBegin(); it != v.constEnd(); ++it)
            object.insert(it.key(), Codec<T>::encode(it.value(), keys));
        return object;
    }
};

// --- Records -------------------------------------------------------------------------------------------

template<typename T>
    requires TableRecord<T> || CustomRecord<T>
struct Codec<T> {
    static QString typeName() { return QStringLiteral("Dictionary<String, Any>"); }

    static T decode(const QJsonValue& v, DecodeContext& c)
    {
        if (!v.isObject())
            throw c.typeMismatch(typeName(), v);
        ObjectReader reader(v.toObject(), c);
        if constexpr (CustomRecord<T>) {
            return T::fromJson(reader);
        } else {
            T record{};
            std::apply([&](const auto&... f) { (reader.read(record, f), ...); }, T::fields());
            return record;
        }
    }

    static QJsonValue encode(const T& record, Keys keys)
    {
        QJsonObject object;
        if constexpr (CustomRecord<T>) {
            record.toJson(object, keys);
        } else {
            std::apply([&](const auto&... f) { (writeField(object, record, f, keys), ...); }, T::fields());
        }
        return object;
    }

private:
    template<typename Member>
    static void writeField(QJsonObject& object, const T& record, const Field<T, Member>& f, Keys keys)
    {
        const Member& value = record.*(f.member);
        if constexpr (IsOptional<Member>::value) {
            if (!value) // absent values are left out, as the service and our files expect
                return;
        }
        object.insert(fieldKey(f.name, keys), Codec<Member>::encode(value, keys));
    }
};

// --- Entry points --------------------------------------------------------------------------------------

// Parses bytes as JSON; also accepts a bare value at the top ("true", "12"). Fails as dataCorrupted at the
// root, like any other undecodable reply.
QJsonValue parse(const QByteArray& bytes);

template<typename T>
T decodeValue(const QJsonValue& value, Keys keys = Keys::SnakeCase)
{
    DecodeContext context(keys);
    return Codec<T>::decode(value, context);
}

template<typename T>
T decode(const QByteArray& bytes, Keys keys = Keys::SnakeCase)
{
    return decodeValue<T>(parse(bytes), keys);
}

template<typename T>
QJsonValue encodeValue(const T& value, Keys keys = Keys::SnakeCase)
{
    return Codec<T>::encode(value, keys);
}

// Compact JSON; a record becomes an object, a list an array.
template<typename T>
QByteArray encode(const T& value, Keys keys = Keys::SnakeCase)
{
    const QJsonValue v = encodeValue(value, keys);
    if (v.isArray())
        return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

} // namespace marovelle::json
