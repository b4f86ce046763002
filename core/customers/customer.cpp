#include "customer.h"

#include "foundation/lossylist.h"
#include "foundation/normalizedname.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString Customer::displayName() const
{
    if (!name.isEmpty())
        return name;
    if (phone)
        return *phone;
    return u"Khách hàng"_s;
}

std::optional<QString> Customer::normalizedName(const QString& raw)
{
    return marovelle::normalizedName(raw, maxNameLength);
}

Customer json::Codec<Customer>::decode(const QJsonValue& v, DecodeContext& c)
{
    if (!v.isObject())
        throw c.typeMismatch(typeName(), v);
    ObjectReader from(v.toObject(), c);
    return read(from);
}

Customer json::Codec<Customer>::read(ObjectReader& from)
{
    Customer customer;
    customer.id = from.required<QString>("id"_L1);
    from.lenient("name"_L1, customer.name);
    from.lenient("phone"_L1, customer.phone);
    from.lenient("email"_L1, customer.email);
    from.lenient("avatar"_L1, customer.avatar);
    from.lenient("notes"_L1, customer.notes);
    from.lenient("address"_L1, customer.address);
    from.lenient("labelIds"_L1, customer.labelIds); // all or nothing: one bad id empties the list
    customer.contacts = decodeLossy<CustomerContact>(from, "contacts"_L1);
    from.lenient("conversationCount"_L1, customer.conversationCount);
    from.lenient("status"_L1, customer.status);
    QMap<QString, FailableFieldValue> values;
    from.lenient("customFields"_L1, values);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.value().value)
            customer.customFields.insert(it.key(), *it.value().value);
    }
    return customer;
}

} // namespace marovelle
