#include "apicustomerservice.h"

#include "customerendpoints.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

QCoro::Task<Paged<Customer>> APICustomerService::customers(std::optional<QString> search, int page, int limit)
{
    return customerapi::customers(m_api, std::move(search), std::nullopt, page, limit);
}

QCoro::Task<Paged<Customer>> APICustomerService::customers(std::optional<QString> search,
                                                           std::optional<QString> label, int page, int limit)
{
    return customerapi::customers(m_api, std::move(search), std::move(label), page, limit);
}

QCoro::Task<CustomerDetail> APICustomerService::customer(QString id)
{
    return customerapi::customer(m_api, std::move(id));
}

QCoro::Task<QList<CustomerLabel>> APICustomerService::labels()
{
    return customerapi::labels(m_api);
}

QCoro::Task<QList<CustomerFieldDef>> APICustomerService::customerFields()
{
    return customerapi::customerFields(m_api);
}

QCoro::Task<> APICustomerService::saveCustomFields(QString customerId, QMap<QString, CustomFieldValue> values)
{
    return customerapi::saveCustomFields(m_api, std::move(customerId), std::move(values));
}

QCoro::Task<CustomerFieldDef> APICustomerService::createCustomerField(QString name, CustomFieldType type,
                                                                      QStringList options)
{
    return customerapi::createCustomerField(m_api, std::move(name), type, std::move(options));
}

QCoro::Task<Customer> APICustomerService::createCustomer(QString name, std::optional<QString> phone,
                                                         std::optional<QString> email, std::optional<QString> notes)
{
    return customerapi::createCustomer(m_api, std::move(name), std::move(phone), std::move(email), std::move(notes),
                                       std::nullopt);
}

QCoro::Task<> APICustomerService::setCustomerLabels(QString customerId, QStringList labelIds)
{
    return customerapi::setCustomerLabels(m_api, std::move(customerId), std::move(labelIds));
}

QCoro::Task<> APICustomerService::setCustomerAddress(QString customerId, QString address)
{
    return customerapi::setCustomerAddress(m_api, std::move(customerId), std::move(address));
}

QCoro::Task<Customer> APICustomerService::createCustomer(QString name, std::optional<QString> phone,
                                                         std::optional<QString> email, std::optional<QString> notes,
                                                         std::optional<QString> address)
{
    return customerapi::createCustomer(m_api, std::move(name), std::move(phone), std::move(email), std::move(notes),
                                       std::move(address));
}

QCoro::Task<> APICustomerService::renameCustomer(QString id, QString name)
{
    return customerapi::renameCustomer(m_api, std::move(id), std::move(name));
}

std::unique_ptr<CustomerService> makeCustomerService(WorkspaceContext& context)
{
    return std::make_unique<APICustomerService>(context.api());
}

} // namespace marovelle
