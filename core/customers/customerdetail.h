#pragma once

#include "customer.h"
#include "conversations/conversation.h"

namespace marovelle {

// The reply of one customer's read: the customer's own keys sit at the top level beside "conversations".
struct CustomerDetail {
    Customer customer;
    QList<Conversation> conversations; // in the service's order; undecodable ones skipped with one warning

    bool operator==(const CustomerDetail&) const = default;
};

namespace json {
template<>
struct Codec<CustomerDetail> {
    static QString typeName() { return QStringLiteral("CustomerDetail"); }
    static CustomerDetail decode(const QJsonValue& v, DecodeContext& c);
};
} // namespace json

} // namespace marovelle
