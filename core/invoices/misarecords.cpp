/*
 * Converts the MISA records whose JSON needs more than a table of fields: replies are read
 * leniently, so one odd value does not cost the rest, and the buyer is written key by key. The
 * text forms of the buyer's kind are defined here for both directions.
 */
#include "misarecords.h"

#include "foundation/lossylist.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

MisaItemsResponse MisaItemsResponse::fromJson(json::ObjectReader& reader)
{
    return MisaItemsResponse{json::decodeLossy<MisaItem>(reader, "items"_L1)};
}

TaxLookup TaxLookup::fromJson(json::ObjectReader& reader)
{
    TaxLookup lookup;
    reader.lenient("found"_L1, lookup.found);
    // An absent, null or non-text value becomes nullopt, while an empty string is kept as a value.
    const auto text = [&reader](QLatin1StringView key) {
        const auto value = reader.raw(key);
        return value && value->isString() ? std::optional(value->toString()) : std::nullopt;
    };
    lookup.name = text("name"_L1);
    lookup.address = text("address"_L1);
    lookup.email = text("email"_L1);
    lookup.phone = text("phone"_L1);
    lookup.activeStatus = text("activeStatus"_L1);
    // Registries send the status code as "00" or as a bare number; a number with a fraction is no code.
    if (const auto code = reader.raw("statusCode"_L1)) {
        if (code->isString()) {
            lookup.statusCode = code->toString();
        } else if (code->isDouble()) {
            const double number = code->toDouble();
            // The bound lies below 2^53, so the whole number is exact and the cast to qint64 is
            // defined: 3.0 gives "3", while 3.5 or 1e16 leaves the code unset.
            if (std::trunc(number) == number && std::abs(number) < 9.0e15)
                lookup.statusCode = QString::number(qint64(number));
        }
    }
    return lookup;
}

QString InvoiceBuyer::kindText(Kind kind)
{
    return kind == Kind::Business ? u"business"_s : u"personal"_s;
}

std::optional<InvoiceBuyer::Kind> InvoiceBuyer::kindFrom(QStringView text)
{
    if (text == u"personal")
        return Kind::Personal;
    if (text == u"business")
        return Kind::Business;
    // Unknown text, including other letter case, is left for the caller to handle.
    return std::nullopt;
}

void InvoiceBuyer::toJson(QJsonObject& out, json::Keys keys) const
{
    const auto put = [&](QLatin1StringView name, const QString& value) { out.insert(json::fieldKey(name, keys), value); };
    put("type"_L1, kindText(type));
    put("name"_L1, name);
    put("email"_L1, email);
    put("phone"_L1, phone);
    put("idCard"_L1, idCard);
    put("taxId"_L1, taxId);
    put("companyName"_L1, companyName);
    put("address"_L1, address);
}

} // namespace marovelle
