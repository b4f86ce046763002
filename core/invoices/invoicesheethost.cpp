/*
 * Builds the invoice form for one presentation and starts its first work. The session and the
 * conversation's fields must be set before start(), which makes the service and the view model,
 * then runs the catalogue load and the customer request side by side in the sheet's task.
 */
#include "invoicesheethost.h"

#include "apimisaservice.h"
#include "conversations/conversation.h"
#include "customers/customerdetail.h"
#include "customers/apicustomerservice.h"
#include "foundation/loadstate.h"
#include "foundation/taskgroup.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

namespace {

std::optional<QString> present(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

InvoiceSheetHost::InvoiceSheetHost(QObject* parent) : QObject(parent) {}

InvoiceSheetHost::~InvoiceSheetHost()
{
    // The session may be gone before the host, and then there is no launcher to hand over.
    m_sheet.release(this, m_session ? std::optional(m_session->launcher()) : std::nullopt);
}

QObject* InvoiceSheetHost::sessionObject() const
{
    return m_session;
}

void InvoiceSheetHost::setSessionObject(QObject* session)
{
    auto* value = qobject_cast<WorkspaceContext*>(session);
    // Once a view model exists the session is fixed, because the model's service holds that
    // session's API client by reference.
    if (m_sheet.get() || value == m_session)
        return;
    m_session = value;
    Q_EMIT contextChanged();
}

InvoiceBuyer InvoiceSheetHost::withCustomer(InvoiceBuyer buyer, const QString& filledName, const Customer& customer)
{
    // An empty name in the record does not clear the one already filled in.
    if (!customer.name.isEmpty() && buyer.name == filledName)
        buyer.name = customer.name;
    if (buyer.email.isEmpty() && customer.email)
        buyer.email = *customer.email;
    if (buyer.phone.isEmpty() && customer.phone)
        buyer.phone = *customer.phone;
    return buyer;
}

void InvoiceSheetHost::start()
{
    if (m_sheet.get() || !m_session)
        return;
    Conversation conversation;
    conversation.contactName = present(m_contactName);
    conversation.contactPhone = present(m_contactPhone);
    // The form and the task get the same text, so withCustomer() can later tell an untouched name
    // from a typed one.
    const QString filledName = conversation.displayName();
    m_service = makeMisaService(*m_session);
    auto* model = new InvoiceViewModel(*m_service, m_conversationId, present(m_customerId), filledName, QString(),
                                       m_contactPhone, this);
    // The view model refers to the service without owning it, so the sheet receives the shared
    // service together with the model.
    m_sheet.set(model, m_service);
    Q_EMIT modelChanged();

    const std::shared_ptr<CustomerService> customers = makeCustomerService(*m_session);
    const std::optional<QString> customerId = present(m_customerId);
    m_sheet.launch([model, customers, customerId, filledName]() -> QCoro::Task<> {
        TaskGroup group(TaskGroup::Policy::WaitForAll);
        group.add([model]() -> QCoro::Task<> { co_await model->load(); });
        if (customerId) {
            group.add([model, customers, id = *customerId, filledName]() -> QCoro::Task<> {
                // A failure leaves the buyer with what the conversation gave: nothing to tell the member.
                auto customerCall = optionally([customers, id] { return customers->customer(id); });
                const std::optional<CustomerDetail> detail = co_await std::move(customerCall);
                if (detail)
                    model->setBuyer(withCustomer(model->buyer(), filledName, detail->customer));
            });
        }
        co_await group.wait();
    });
}

} // namespace marovelle
