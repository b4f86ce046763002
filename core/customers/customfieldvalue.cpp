/*
 * Holds one of three payloads in a variant and converts it to display text and to bare JSON. The
 * variant's index is the kind, so switching on kind() and then taking the matching alternative
 * cannot miss. Decoding picks the alternative from the JSON type alone and throws for null, arrays
 * and objects; the failable codec turns that throw into an absent value.
 */
#include "customfieldvalue.h"

#include <charconv>
#include <cmath>

namespace marovelle {

namespace {

bool isHorizontalBlank(QChar c)
{
    // A tab is a control character in Unicode, not a space separator, so it needs its own test.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

std::optional<QString> CustomFieldValue::asText() const
{
    if (const auto* text = std::get_if<QString>(&m_value))
        return *text;
    return std::nullopt;
}

std::optional<double> CustomFieldValue::asNumber() const
{
    if (const auto* number = std::get_if<double>(&m_value))
        return *number;
    return std::nullopt;
}

std::optional<bool> CustomFieldValue::asFlag() const
{
    if (const auto* flag = std::get_if<bool>(&m_value))
        return *flag;
    return std::nullopt;
}

QString CustomFieldValue::display() const
{
    switch (kind()) {
    case Kind::Text: return std::get<QString>(m_value);
    case Kind::Number: return displayNumber(std::get<double>(m_value));
    case Kind::Flag: return std::get<bool>(m_value) ? QStringLiteral("Có") : QStringLiteral("Không");
    }
    return {};
}

bool CustomFieldValue::isEmpty() const
{
    const auto* text = std::get_if<QString>(&m_value);
    if (!text)
        return false;
    // A text without characters also counts as empty, because all_of is true for an empty range.
    return std::all_of(text->cbegin(), text->cend(), isHorizontalBlank);
}

QString CustomFieldValue::displayNumber(double number)
{
    // The magnitude bound also protects the cast, which is undefined for a double outside the
    // 64-bit range. For example, 1500.0 gives "1500", while 2.5 fails the rounding test and goes
    // on to to_chars.
    if (std::isfinite(number) && std::round(number) == number && std::fabs(number) < 1e15)
        return QString::number(static_cast<qint64>(number));
    // std::to_chars without a format is the shortest round-trip form, fixed or scientific, whichever is shorter.
    char buffer[64];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), number);
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

namespace json {

CustomFieldValue Codec<CustomFieldValue>::decode(const QJsonValue& v, DecodeContext& c)
{
    if (v.isBool())
        return CustomFieldValue::flag(v.toBool());
    if (v.isDouble())
        return CustomFieldValue::number(v.toDouble());
    if (v.isString())
        return CustomFieldValue::text(v.toString());
    throw c.dataCorrupted(QStringLiteral("Giá trị trường không hỗ trợ"));
}

QJsonValue Codec<CustomFieldValue>::encode(const CustomFieldValue& v, Keys keys)
{
    switch (v.kind()) {
    case CustomFieldValue::Kind::Text: return *v.asText();
    // Goes through the double codec rather than straight to QJsonValue, so that its check for
    // unrepresentable numbers applies.
    case CustomFieldValue::Kind::Number: return Codec<double>::encode(*v.asNumber(), keys);
    case CustomFieldValue::Kind::Flag: return *v.asFlag();
    }
    return {};
}

FailableFieldValue Codec<FailableFieldValue>::decode(const QJsonValue& v, DecodeContext& c)
{
    try {
        // Only a DecodingError is turned into no value; other exceptions pass through.
        return {Codec<CustomFieldValue>::decode(v, c)};
    } catch (const DecodingError&) {
        return {};
    }
}

} // namespace json

} // namespace marovelle
