#pragma once

// Lenient lists: one malformed element of a list the service sends must not cost the whole record or reply.
// decodeElements() walks an array, keeps what decodes and counts what does not; decodeLossy() is the list
// field reader that records call from their fromJson() and that warns once per list about what it dropped.

#include "errorreporting.h"
#include "json.h"
#include "typename.h"

#include <QJsonArray>

namespace marovelle::json {

// A value that decodes from any JSON value and keeps nothing: the placeholder a list reader takes in place
// of an element it steps over (for replies that only need to count or skip elements).
struct AnyDecodable {
    bool operator==(const AnyDecodable&) const = default;
};

template<>
struct Codec<AnyDecodable> {
    static QString typeName() { return QStringLiteral("AnyDecodable"); }
    static AnyDecodable decode(const QJsonValue&, DecodeContext&) { return {}; }
};

template<typename T>
struct LossyElements {
    QList<T> items;         // in the order sent, without the skipped elements
    int skipped = 0;
    QString firstProblem;   // why the first skipped element failed, as ErrorReporting::describe() puts it
};

// "Bỏ qua 2 phần tử không giải mã được": the one warning text for skipped elements.
QString skippedElementsMessage(int count);

// Decodes each element of an array as T, stepping over (and counting) those that fail. The context's path
// must already point at the array, so that a problem names the element's full path ("data[3].status").
template<typename T>
LossyElements<T> decodeElements(const QJsonArray& array, DecodeContext& context)
{
    LossyElements<T> out;
    out.items.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        PathStep step(context, CodingKey::position(int(i)));
        const QJsonValue element = array.at(i);
        QString problem;
        try {
            if (element.isNull() && !IsOptional<T>::value && !std::is_same_v<T, AnyDecodable>)
                throw context.valueNotFound(Codec<T>::typeName());
            out.items.append(Codec<T>::decode(element, context));
            continue;
        } catch (const DecodingError& e) {
            problem = ErrorReporting::describe(e);
        } catch (const std::exception& e) {
            problem = readableTypeName(typeid(e));
        }
        if (++out.skipped == 1)
            out.firstProblem = problem;
    }
    return out;
}

// Reads the list under `key` of the record being decoded; never fails. A missing key, null or a value that is
// not an array gives an empty list. When elements were skipped, one warning names the element type and the
// key (the field name, not the wire spelling). `key` must be a string literal: the coding path keeps it.
template<typename T>
QList<T> decodeLossy(ObjectReader& from, QLatin1StringView key)
{
    const std::optional<QJsonValue> value = from.raw(key);
    if (!value || !value->isArray())
        return {};
    PathStep step(from.context(), CodingKey::field(key));
    LossyElements<T> result = decodeElements<T>(value->toArray(), from.context());
    if (result.skipped > 0) {
        ErrorReporting::warn(skippedElementsMessage(result.skipped),
                             {{QStringLiteral("type"), readableTypeName<T>()}, {QStringLiteral("key"), QString(key)}});
    }
    return std::move(result.items);
}

} // namespace marovelle::json
