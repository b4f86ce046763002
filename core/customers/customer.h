#pragma once

#include "customercontact.h"
#include "customfieldvalue.h"
#include "conversations/conversationstatus.h"

#include <QHashFunctions>
#include <QMap>
#include <QStringList>

#include <optional>

namespace marovelle {

// One customer of the workspace. Decoded leniently field by field: only a string "id" is required, anything
// else the service garbles takes its default silently (skipped contacts warn once). Never encoded.
struct Customer {
    static constexpr int maxNameLength = 100;
    // The label filter value for the customers without any label (the "Chưa có thẻ" chip).
    static inline const QString noLabelFilter = QStringLiteral("__none__");

    QString id;
    QString name; // "" when the service sent none; changeable
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> avatar;
    std::optional<QString> notes;
    std::optional<QString> address; // changeable
    QStringList labelIds;           // changeable
    QList<CustomerContact> contacts;
    int conversationCount = 0;
    std::optional<ConversationStatus> status;
    QMap<QString, CustomFieldValue> customFields; // keyed by field definition id, as sent

    bool operator==(const Customer&) const = default;

    // The name, else the phone (even an empty one), else "Khách hàng". The name is not trimmed for this test.
    QString displayName() const;

    // Whitespace runs collapsed, ends trimmed; none when empty or over 100 characters as the user sees them.
    static std::optional<QString> normalizedName(const QString& raw);
};

// Customers hash by id alone (two versions of one customer land in the same bucket).
inline size_t qHash(const Customer& customer, size_t seed = 0) noexcept
{
    return qHash(customer.id, seed);
}

namespace json {
template<>
struct Codec<Customer> {
    static QString typeName() { return QStringLiteral("Customer"); }
    static Customer decode(const QJsonValue& v, DecodeContext& c);
    // The fields of a customer from an object that may hold more (a customer detail's conversations).
    static Customer read(ObjectReader& from);
};
} // namespace json

} // namespace marovelle
