#pragma once

#include "customers/customer.h"
#include "customers/customerfielddef.h"
#include "customers/customerservice.h"

#include <QCoroTask>

#include <optional>

namespace marovelle {

// Where to deliver to a customer when the order carries no address: the customer's own address, else the
// first text custom field, by the fields' order, whose name reads as an address ("địa chỉ" or "address",
// whatever the case and accents; "Email address" counts too).
class CustomerAddress {
public:
    static std::optional<QString> find(const Customer& customer, const QList<CustomerFieldDef>& defs);
    // Loads the customer and the field definitions side by side; any failure is just no address. When the
    // customer cannot be loaded the field request is cancelled. Without an id nothing is asked.
    static QCoro::Task<std::optional<QString>> load(std::optional<QString> customerId, CustomerService& service);

    CustomerAddress() = delete;
};

} // namespace marovelle
