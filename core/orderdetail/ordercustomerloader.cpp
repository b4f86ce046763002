/*
 * Loads the customer of an order in two steps and passes the result on to a detail controller.
 * load() fetches and announces the customer first, then adds the labels. start() runs it in the
 * loader's own m_load, retry() in the session's scope; both do nothing once a customer is held.
 * Session and id must be set before either, as the setters themselves start no load.
 */
#include "ordercustomerloader.h"

#include "customers/customerdetailcontroller.h"
#include "customers/apicustomerservice.h"
#include "foundation/error.h"
#include "workspace/workspacecontext.h"

using namespace Qt::StringLiterals;

namespace marovelle {

OrderCustomerLoader::OrderCustomerLoader(QObject* parent) : QObject(parent)
{
    connect(&m_load, &LoadState::errorChanged, this, &OrderCustomerLoader::errorChanged);
}

QObject* OrderCustomerLoader::sessionObject() const
{
    return m_session;
}

void OrderCustomerLoader::setSessionObject(QObject* session)
{
    // An object of another type casts to null and so clears the session.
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

QCoro::Task<> OrderCustomerLoader::load()
{
    // Watched through a QPointer because the session can be destroyed while a call is awaited.
    const QPointer<WorkspaceContext> session = m_session;
    if (!session)
        co_return;
    m_load.clearError();
    const std::shared_ptr<CustomerService> customers = makeCustomerService(*session);
    // The id is copied into the call, so a later setCustomerId() does not change a request under
    // way.
    auto customerCall = m_load.run(u"OrderCustomerLoader.load"_s,
                                   [customers, id = m_customerId] { return customers->customer(id); });
    const std::optional<CustomerDetail> detail = co_await std::move(customerCall);
    if (!detail)
        co_return;
    m_customer = detail->customer;
    Q_EMIT customerChanged();
    if (!session)
        co_return;
    // The labels only name the customer's: without them the customer shows all the same.
    auto labelsCall = m_load.run(u"OrderCustomerLoader.labels"_s, [customers]() -> QCoro::Task<std::optional<QList<CustomerLabel>>> {
        auto labelsCall = optionally([customers] { return customers->labels(); });
        co_return co_await std::move(labelsCall);
    });
    const std::optional<std::optional<QList<CustomerLabel>>> labels = co_await std::move(labelsCall);
    // The outer optional is empty when run() delivers nothing, the inner one when the labels are
    // missing; either way m_labels stays as it was.
    if (!labels || !*labels)
        co_return;
    m_labels.setLabels(**labels);
}

void OrderCustomerLoader::start()
{
    if (m_customer)
        return;
    m_load.launch([this]() -> QCoro::Task<> { co_await load(); });
}

void OrderCustomerLoader::retry()
{
    if (m_customer || !m_session)
        return;
    // Runs on in the session's scope; once the loader is gone, its state ends the load at the next step.
    m_session->launch([this]() -> QCoro::Task<> { co_await load(); });
}

void OrderCustomerLoader::handTo(QObject* detail) const
{
    if (auto* controller = qobject_cast<CustomerDetailController*>(detail); controller && m_customer)
        controller->setCustomer(*m_customer);
}

} // namespace marovelle
