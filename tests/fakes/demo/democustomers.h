#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <optional>

namespace marovelle::fakes {

class FakeService;

// One customer of the register as it stands at the moment of asking (renames and new customers included), in
// wire form; none for an id it does not hold or for another workspace.
using DemoCustomerLookup = std::function<std::optional<QJsonObject>(const QString& workspaceId, const QString& customerId)>;
// Renames a customer of the register as the service does when one of its conversations' contact is renamed:
// the customer and its contact on that channel take the new name.
using DemoCustomerRename =
    std::function<void(const QString& customerId, const QString& channelType, const QString& name)>;
// What the register hands the other demo routes: a customer as it stands, and the rename of a conversation's contact.
struct DemoCustomerRegister {
    DemoCustomerLookup lookup;
    DemoCustomerRename rename;
};

// The customer register of the try-out's own workspace ("Tiệm Bánh Lan"): 40 customers (the newest on three
// channels), five labels (one whose colour text does not parse) and five custom fields, one of each kind, with
// values. The handlers honour page, limit, search and label and keep every write (rename, address, labels,
// custom field values, new customers and fields) for the run. Other workspaces have no customers, and the
// member there may not change any (403 with the service's message).
class DemoCustomers {
public:
    static constexpr int customerCount = 40;
    // `conversationsOf` gives a customer's conversations for its detail (none when not given); `renamed` hears
    // of a customer renamed through the register's route, whose conversations the service renames with it.
    // Returns the register's lookup (for the routes that copy a customer into what they store, an order's
    // snapshots) and its rename (for the conversations' contact rename).
    static DemoCustomerRegister install(FakeService& service,
                                        std::function<QJsonArray(const QString& customerId)> conversationsOf = {},
                                        std::function<void(const QString& customerId, const QString& name)> renamed = {});
    // The i-th customer as the register starts, in wire form (what other demo routes search).
    static QJsonObject seededCustomer(int i);

    DemoCustomers() = delete;
};

} // namespace marovelle::fakes
