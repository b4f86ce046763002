#pragma once

#include "customer.h"
#include "customerdetail.h"
#include "customerfielddef.h"
#include "customerlabel.h"
#include "foundation/paged.h"

#include <QCoroTask>

namespace marovelle {

// How the customer register reaches the service. Only the plain page, one customer and the label list must be
// implemented; the rest have defaults: the label filter is dropped, there are no custom fields, creation with
// an address forgets the address, and writes throw APIError(0, "Không hỗ trợ"). A conformer that overrides one
// of the overloaded operations adds `using CustomerService::customers;` (or createCustomer) so the other stays
// visible. Failures throw as the API client does.
class CustomerService {
public:
    virtual ~CustomerService() = default;

    virtual QCoro::Task<Paged<Customer>> customers(std::optional<QString> search, int page, int limit) = 0;
    virtual QCoro::Task<Paged<Customer>> customers(std::optional<QString> search, std::optional<QString> label,
                                                   int page, int limit);
    virtual QCoro::Task<CustomerDetail> customer(QString id) = 0;
    virtual QCoro::Task<QList<CustomerLabel>> labels() = 0;
    virtual QCoro::Task<QList<CustomerFieldDef>> customerFields();
    virtual QCoro::Task<> saveCustomFields(QString customerId, QMap<QString, CustomFieldValue> values);
    virtual QCoro::Task<CustomerFieldDef> createCustomerField(QString name, CustomFieldType type, QStringList options);
    virtual QCoro::Task<Customer> createCustomer(QString name, std::optional<QString> phone,
                                                 std::optional<QString> email, std::optional<QString> notes);
    virtual QCoro::Task<> setCustomerLabels(QString customerId, QStringList labelIds);
    virtual QCoro::Task<> setCustomerAddress(QString customerId, QString address);
    virtual QCoro::Task<Customer> createCustomer(QString name, std::optional<QString> phone,
                                                 std::optional<QString> email, std::optional<QString> notes,
                                                 std::optional<QString> address);
    // The detail screen's rename; the name goes out as given (the screen normalises it first).
    virtual QCoro::Task<> renameCustomer(QString id, QString name);
};

} // namespace marovelle
