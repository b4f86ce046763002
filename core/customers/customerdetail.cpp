#include "customerdetail.h"

#include "foundation/lossylist.h"

using namespace Qt::StringLiterals;

namespace marovelle {

CustomerDetail json::Codec<CustomerDetail>::decode(const QJsonValue& v, DecodeContext& c)
{
    if (!v.isObject())
        throw c.typeMismatch(typeName(), v);
    ObjectReader from(v.toObject(), c);
    CustomerDetail detail;
    detail.customer = Codec<Customer>::read(from);
    detail.conversations = decodeLossy<Conversation>(from, "conversations"_L1);
    return detail;
}

} // namespace marovelle
