#pragma once

// Enumerations that travel as their raw text ("open", "agent"). An enumeration joins the decoding kit by
// specialising json::EnumValues with its cases in declaration order:
//
//     template<>
//     struct json::EnumValues<SenderType> {
//         static constexpr std::array cases{std::pair{SenderType::Contact, "contact"}, ...};
//     };
//
// A value outside the table fails as dataCorrupted, like any raw value the program does not know; records that
// must survive it read the field leniently.

#include "json.h"
#include "typename.h"

#include <array>
#include <optional>
#include <type_traits>
#include <utility>

namespace marovelle::json {

template<typename E>
struct EnumValues;

template<typename E>
concept RawEnum = std::is_enum_v<E> && requires { EnumValues<E>::cases; };

template<RawEnum E>
QString rawValue(E value)
{
    for (const auto& [candidate, raw] : EnumValues<E>::cases) {
        if (candidate == value)
            return QString::fromLatin1(raw);
    }
    return {};
}

// The case whose raw text is exactly `raw` (case-sensitive), if any.
template<RawEnum E>
std::optional<E> fromRawValue(QStringView raw)
{
    for (const auto& [candidate, text] : EnumValues<E>::cases) {
        if (raw == QLatin1StringView(text))
            return candidate;
    }
    return std::nullopt;
}

template<RawEnum E>
struct Codec<E> {
    static QString typeName() { return QStringLiteral("String"); }
    static E decode(const QJsonValue& v, DecodeContext& c)
    {
        if (!v.isString())
            throw c.typeMismatch(typeName(), v);
        const QString text = v.toString();
        if (const auto value = fromRawValue<E>(text))
            return *value;
        throw c.dataCorrupted(QStringLiteral("Cannot initialize %1 from invalid String value %2")
                                  .arg(readableTypeName<E>(), text));
    }
    static QJsonValue encode(E v, Keys) { return rawValue(v); }
};

} // namespace marovelle::json
