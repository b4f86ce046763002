#include "invoicesheethost.h"

#include "apimisaservice.h"
#include "conversations/conversation.h"
#include "customers/customerdetail.h"
#include "customers/customerendpoints.h"
#include "foundation/error.h"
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
    m_scope.cancel();
    if (!m_model)
        return;
    if (!m_session) {
        delete m_model;
        return;
    }
    // A submit or a lookup on its way: the session keeps the view model (and its service) until it ended.
    m_session->launcher().releaseWhenIdle(
        m_model, this, [model = m_model] { return !model->isSubmitting() && !model->isLookingUp(); }, m_service,
        &InvoiceViewModel::isSubmittingChanged, &InvoiceViewModel::isLookingUpChanged);
}

QObject* InvoiceSheetHost::sessionObject() const
{
    return m_session;
}

void InvoiceSheetHost::setSessionObject(QObject* session)
{
    auto* value = qobject_cast<WorkspaceContext*>(session);
    if (m_model || value == m_session)
        return;
    m_session = value;
    Q_EMIT contextChanged();
}

InvoiceBuyer InvoiceSheetHost::withCustomer(InvoiceBuyer buyer, const QString& filledName, const Customer& customer)
{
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
    if (m_model || !m_session)
        return;
    Conversation conversation;
    conversation.contactName = present(m_contactName);
    conversation.contactPhone = present(m_contactPhone);
    const QString filledName = conversation.displayName();
    m_service = std::make_shared<APIMisaService>(m_session->api());
    m_model = new InvoiceViewModel(*m_service, m_conversationId, present(m_customerId), filledName, QString(),
                                   m_contactPhone, this);
    Q_EMIT modelChanged();

    InvoiceViewModel* model = m_model;
    APIClient* api = &m_session->api();
    const std::optional<QString> customerId = present(m_customerId);
    m_scope.launch([model, api, customerId, filledName]() -> QCoro::Task<> {
        TaskGroup group(TaskGroup::Policy::WaitForAll);
        group.add([model]() -> QCoro::Task<> { co_await model->load(); });
        if (customerId) {
            group.add([model, api, id = *customerId, filledName]() -> QCoro::Task<> {
                std::optional<CustomerDetail> detail;
                try {
                    detail = co_await customerapi::customer(*api, id);
                } catch (const CancelledError&) {
                    throw;
                } catch (const std::exception&) {
                    co_return; // the buyer keeps what the conversation gave: nothing to tell the member
                }
                model->setBuyer(withCustomer(model->buyer(), filledName, detail->customer));
            });
        }
        co_await group.wait();
    });
}

} // namespace marovelle
