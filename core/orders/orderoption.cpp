/*
 * Decodes option definitions and the values recorded on orders, and turns a value into the text
 * shown. A definition starts from its defaults, which the lenient reads replace where they can,
 * while a missing required key fails the decoding. The type recorded with a value, not the
 * definition's, decides how displayText formats it.
 */
#include "orderoption.h"

#include "customers/customfielddate.h"
#include "customers/optiondatetime.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace marovelle {

bool OrderOptionDef::applies(std::optional<OrderType> orderType) const
{
    if (!active)
        return false;
    // While no order type is chosen, an option limited to certain types is offered too.
    if (appliesTo.isEmpty() || !orderType)
        return true;
    return appliesTo.contains(orderType::rawValue(*orderType));
}

OrderOptionDef OrderOptionDef::fromJson(json::ObjectReader& reader)
{
    OrderOptionDef def;
    def.id = reader.required<QString>("id"_L1);
    def.key = reader.required<QString>("key"_L1);
    // The key stands in for a missing or unreadable name, so this must come before the lenient
    // read.
    def.name = def.key;
    reader.lenient("name"_L1, def.name);
    reader.lenient("type"_L1, def.type);
    reader.lenient("values"_L1, def.values);
    reader.lenient("required"_L1, def.required);
    reader.lenient("appliesTo"_L1, def.appliesTo);
    reader.lenient("active"_L1, def.active);
    return def;
}

QString OrderOptionValue::displayText(const QTimeZone& zone) const
{
    const std::optional<QString> text = value.value.asText();
    if (text && type == "date"_L1) {
        // Moved to the zone before the date is taken: a parsed moment of 1 May, 20:00 UTC shows as
        // 02/05 at +07:00. A text that does not parse falls through to the plain display below.
        if (const auto date = CustomFieldDate::parse(*text, zone))
            return QLocale::c().toString(date->toTimeZone(zone).date(), u"dd/MM/yyyy"_s);
    } else if (text && type == "datetime"_L1) {
        if (const auto moment = OptionDateTime::parse(*text, zone))
            return OptionDateTime::display(*moment, zone);
    }
    return value.display();
}

OrderOptionValue OrderOptionValue::fromJson(json::ObjectReader& reader)
{
    OrderOptionValue option;
    option.key = reader.required<QString>("key"_L1);
    option.name = reader.required<QString>("name"_L1);
    // Present is all the value needs: null and every other JSON kind decode (see Codec<OptionValue>).
    const std::optional<QJsonValue> value = reader.raw("value"_L1);
    if (!value)
        throw reader.context().keyNotFound("value"_L1);
    option.value = json::Codec<OptionValue>::decode(*value, reader.context());
    // Without a type, displayText uses the plain display, even for a text that looks like a date.
    option.type = reader.optional<QString>("type"_L1);
    return option;
}

namespace json {

OptionValue Codec<OptionValue>::decode(const QJsonValue& v, DecodeContext&)
{
    if (v.isBool())
        return {CustomFieldValue::flag(v.toBool())};
    if (v.isDouble())
        return {CustomFieldValue::number(v.toDouble())};
    if (v.isString())
        return {CustomFieldValue::text(v.toString())};
    return {CustomFieldValue::text(QString())};
}

} // namespace json

} // namespace marovelle
