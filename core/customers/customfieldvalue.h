#pragma once

#include "foundation/json.h"

#include <QString>

#include <optional>
#include <variant>

namespace marovelle {

// The value one customer holds for a custom field (and, with the same rules, an order option's value): a
// text, a number or a yes/no flag, travelling as the bare JSON value. Dates are texts written by
// CustomFieldDate; a combobox's choice is its text.
class CustomFieldValue {
public:
    enum class Kind { Text, Number, Flag };

    CustomFieldValue() = default;
    static CustomFieldValue text(QString text) { return CustomFieldValue(std::move(text)); }
    static CustomFieldValue number(double number) { return CustomFieldValue(number); }
    static CustomFieldValue flag(bool flag) { return CustomFieldValue(flag); }

    Kind kind() const { return Kind(m_value.index()); }
    std::optional<QString> asText() const;
    std::optional<double> asNumber() const;
    std::optional<bool> asFlag() const;

    // As shown to the user: the text itself, "Có"/"Không", or the number (see displayNumber).
    QString display() const;
    // Only a text that is blank after trimming horizontal blanks (spaces, tabs, U+00A0 and the other space
    // separators) is empty; a line break is content. Numbers and flags are never empty.
    bool isEmpty() const;

    // Whole numbers below 10^15 in magnitude as plain 64-bit decimals ("1500", "-42", -0 as "0"); everything
    // else in the shortest text that reads back as the same double ("2.5", "1e+15", "nan").
    static QString displayNumber(double number);

    // Same kind and equal payload; numbers compare as doubles.
    bool operator==(const CustomFieldValue&) const = default;

private:
    explicit CustomFieldValue(QString text) : m_value(std::move(text)) {}
    explicit CustomFieldValue(double number) : m_value(number) {}
    explicit CustomFieldValue(bool flag) : m_value(flag) {}

    std::variant<QString, double, bool> m_value; // index order matches Kind
};

// A custom field value read from a record without risking the record: a value of an unsupported JSON kind
// becomes no value and the error is dropped.
struct FailableFieldValue {
    std::optional<CustomFieldValue> value;
    bool operator==(const FailableFieldValue&) const = default;
};

namespace json {

template<>
struct Codec<CustomFieldValue> {
    static QString typeName() { return QStringLiteral("CustomFieldValue"); }
    // A boolean first, then any number (so 1 stays a number), then a string ("1" stays text).
    static CustomFieldValue decode(const QJsonValue& v, DecodeContext& c);
    // A number that JSON cannot carry fails with EncodingError.
    static QJsonValue encode(const CustomFieldValue& v, Keys keys);
};

template<>
struct Codec<FailableFieldValue> {
    static QString typeName() { return QStringLiteral("FailableFieldValue"); }
    static FailableFieldValue decode(const QJsonValue& v, DecodeContext& c);
};

} // namespace json

} // namespace marovelle
