#include "ordercustomerloader.h"

#include "customers/customerdetailcontroller.h"
#include "customers/customerendpoints.h"
#include "foundation/error.h"
#include "workspace/workspacecontext.h"

#include <QSet>

namespace marovelle {

OrderCustomerLoader::OrderCustomerLoader(QObject* parent) : QObject(parent) {}

QObject* OrderCustomerLoader::sessionObject() const
{
    return m_session;
}

void OrderCustomerLoader::setSessionObject(QObject* session)
{
    auto* typed = qobject_cast<WorkspaceContext*>(session);
    if (m_session == typed)
        return;
    m_session = typed;
    Q_EMIT sessionChanged();
}

void OrderCustomerLoader::setCustomerId(const QString& id)
{
    if (m_customerId == id)
        return;
    m_customerId = id;
    Q_EMIT customerIdChanged();
}

QVariantMap OrderCustomerLoader::labels() const
{
    QVariantMap map;
    for (const CustomerLabel& label : m_labels)
        map.insert(label.id, label.entry());
    return map;
}

QVariantList OrderCustomerLoader::labelEntries() const
{
    QVariantList list;
    for (const CustomerLabel& label : m_labels)
        list.append(label.entry());
    return list;
}

QCoro::Task<> OrderCustomerLoader::load()
{
    const QPointer<WorkspaceContext> session = m_session;
    if (!session)
        co_return;
    const QPointer<OrderCustomerLoader> self(this);
    setError(std::nullopt);
    try {
        const CustomerDetail detail = co_await customerapi::customer(session->api(), m_customerId);
        if (!self)
            co_return;
        m_customer = detail.customer;
        Q_EMIT customerChanged();
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& error) {
        if (self)
            setError(describeException(error));
        co_return;
    }
    if (!session)
        co_return;
    try {
        const QList<CustomerLabel> labels = co_await customerapi::labels(session->api());
        if (!self)
            co_return;
        QSet<QString> seen;
        m_labels.clear();
        for (const CustomerLabel& label : labels) {
            if (!seen.contains(label.id)) {
                seen.insert(label.id);
                m_labels.append(label);
            }
        }
        Q_EMIT labelsChanged();
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
    }
}

void OrderCustomerLoader::start()
{
    if (m_customer)
        return;
    m_scope.launch([this]() -> QCoro::Task<> { co_await load(); });
}

void OrderCustomerLoader::retry()
{
    if (m_customer || !m_session)
        return;
    const QPointer<OrderCustomerLoader> self(this);
    m_session->launch([self]() -> QCoro::Task<> {
        if (self)
            co_await self->load();
    });
}

void OrderCustomerLoader::handTo(QObject* detail) const
{
    if (auto* controller = qobject_cast<CustomerDetailController*>(detail); controller && m_customer)
        controller->setCustomer(*m_customer);
}

void OrderCustomerLoader::setError(std::optional<QString> error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

} // namespace marovelle
