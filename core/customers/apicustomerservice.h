#pragma once

#include "customerservice.h"

#include <memory>

namespace marovelle {

class APIClient;
class WorkspaceContext;

// The customer service over the one API client: every operation is its endpoint in customerendpoints.h.
class APICustomerService final : public CustomerService {
public:
    explicit APICustomerService(APIClient& api) : m_api(api) {}

    QCoro::Task<Paged<Customer>> customers(std::optional<QString> search, int page, int limit) override;
    QCoro::Task<Paged<Customer>> customers(std::optional<QString> search, std::optional<QString> label, int page,
                                           int limit) override;
    QCoro::Task<CustomerDetail> customer(QString id) override;
    QCoro::Task<QList<CustomerLabel>> labels() override;
    QCoro::Task<QList<CustomerFieldDef>> customerFields() override;
    QCoro::Task<> saveCustomFields(QString customerId, QMap<QString, CustomFieldValue> values) override;
    QCoro::Task<CustomerFieldDef> createCustomerField(QString name, CustomFieldType type, QStringList options) override;
    QCoro::Task<Customer> createCustomer(QString name, std::optional<QString> phone, std::optional<QString> email,
                                         std::optional<QString> notes) override;
    QCoro::Task<> setCustomerLabels(QString customerId, QStringList labelIds) override;
    QCoro::Task<> setCustomerAddress(QString customerId, QString address) override;
    QCoro::Task<Customer> createCustomer(QString name, std::optional<QString> phone, std::optional<QString> email,
                                         std::optional<QString> notes, std::optional<QString> address) override;
    QCoro::Task<> renameCustomer(QString id, QString name) override;

private:
    APIClient& m_api;
};

// The service the feature's screens use: this one, over the workspace's API client.
std::unique_ptr<CustomerService> makeCustomerService(WorkspaceContext& context);

} // namespace marovelle
