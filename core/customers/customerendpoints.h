#pragma once

#include "customer.h"
#include "customerdetail.h"
#include "customerfielddef.h"
#include "customerlabel.h"
#include "foundation/paged.h"

#include <QCoroTask>

namespace marovelle {

class APIClient;

// The customer endpoints of the REST service, each one call through the API client (20 s, the standard
// headers, one retry after a 401). Ids enter paths only as one encoded segment; bodies are encoded before
// anything is sent, so a value JSON cannot carry fails without a request.
namespace customerapi {

// GET /customers?page&limit[&label][&search]: the label as given when not empty, the search trimmed of
// spaces and tabs (line breaks stay) when something is left.
QCoro::Task<Paged<Customer>> customers(APIClient& api, std::optional<QString> search, std::optional<QString> label,
                                       int page, int limit);
QCoro::Task<CustomerDetail> customer(APIClient& api, QString id);
// All or nothing: one label that does not decode fails the list.
QCoro::Task<QList<CustomerLabel>> labels(APIClient& api);
QCoro::Task<> renameCustomer(APIClient& api, QString id, QString name);
QCoro::Task<> setCustomerLabels(APIClient& api, QString customerId, QStringList labelIds);
// An empty address clears the stored one.
QCoro::Task<> setCustomerAddress(APIClient& api, QString customerId, QString address);
// Absent values are left out of the body; an empty text goes out as "".
QCoro::Task<Customer> createCustomer(APIClient& api, QString name, std::optional<QString> phone,
                                     std::optional<QString> email, std::optional<QString> notes,
                                     std::optional<QString> address);

QCoro::Task<QList<CustomerFieldDef>> customerFields(APIClient& api);
// The whole value map under "custom_fields", field ids verbatim.
QCoro::Task<> saveCustomFields(APIClient& api, QString customerId, QMap<QString, CustomFieldValue> values);
QCoro::Task<CustomerFieldDef> createCustomerField(APIClient& api, QString name, CustomFieldType type,
                                                  QStringList options);

} // namespace customerapi

} // namespace marovelle
