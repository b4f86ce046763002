/*
 * Gives each kind of custom field its Vietnamese title and decodes field definitions, insisting
 * only on an object with an id.
 */
#include "customerfielddef.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString title(CustomFieldType type)
{
    switch (type) {
    case CustomFieldType::Text: return u"Văn bản"_s;
    case CustomFieldType::Number: return u"Số"_s;
    case CustomFieldType::Combobox: return u"Danh sách chọn"_s;
    case CustomFieldType::Date: return u"Ngày"_s;
    case CustomFieldType::Boolean: return u"Có / Không"_s;
    }
    // Reached only by a value outside the enumeration, which gets an empty title.
    return {};
}

CustomerFieldDef json::Codec<CustomerFieldDef>::decode(const QJsonValue& v, DecodeContext& c)
{
    if (!v.isObject())
        throw c.typeMismatch(typeName(), v);
    ObjectReader from(v.toObject(), c);
    CustomerFieldDef def;
    def.id = from.required<QString>("id"_L1);
    from.lenient("name"_L1, def.name);
    // The kind is read as plain text first, so an unknown one such as "rating", or a missing one,
    // becomes a text field instead of failing the definition.
    QString type;
    from.lenient("type"_L1, type);
    def.type = json::fromRawValue<CustomFieldType>(type).value_or(CustomFieldType::Text);
    from.lenient("options"_L1, def.options);
    from.lenient("order"_L1, def.order);
    return def;
}

} // namespace marovelle
