#pragma once

#include "customfieldtype.h"

#include <QStringList>

namespace marovelle {

// One custom field of the workspace. Lenient: only a string "id" is required; a name, kind, choice list or
// position the service garbles falls back to "", text, no choices and 0.
struct CustomerFieldDef {
    QString id; // also the key of the field's value in a customer's value map
    QString name;
    CustomFieldType type = CustomFieldType::Text;
    QStringList options; // the choices of a combobox, in the service's order
    int order = 0;       // smaller first

    bool operator==(const CustomerFieldDef&) const = default;

};

namespace json {
// Only ever decoded: definitions come from the service and are never sent back or cached.
template<>
struct Codec<CustomerFieldDef> {
    static QString typeName() { return QStringLiteral("CustomerFieldDef"); }
    static CustomerFieldDef decode(const QJsonValue& v, DecodeContext& c);
};
} // namespace json

} // namespace marovelle
