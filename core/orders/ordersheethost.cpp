#include "ordersheethost.h"

#include "apiorderservice.h"
#include "conversations/conversation.h"
#include "orderstatuscatalog.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

namespace {

std::optional<QString> present(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

OrderSheetHost::OrderSheetHost(QObject* parent) : QObject(parent) {}

OrderSheetHost::~OrderSheetHost()
{
    m_scope.cancel();
    delete m_productSearch;
    delete m_customerSearch;
    if (!m_model)
        return;
    if (!m_session) {
        delete m_model;
        return;
    }
    // A save or a draft on its way: the session keeps the view model (and its service) until both ended; the
    // session ending first deletes it at once, while the API client still exists.
    m_session->launcher().releaseWhenIdle(
        m_model, this, [model = m_model] { return !model->isSubmitting() && !model->isDrafting(); }, m_service,
        &OrderViewModel::isSubmittingChanged, &OrderViewModel::isDraftingChanged);
}

QObject* OrderSheetHost::sessionObject() const
{
    return m_session;
}

void OrderSheetHost::setSessionObject(QObject* session)
{
    auto* value = qobject_cast<WorkspaceContext*>(session);
    if (m_model || value == m_session)
        return;
    m_session = value;
    Q_EMIT contextChanged();
}

QObject* OrderSheetHost::catalogObject() const
{
    return m_catalog;
}

void OrderSheetHost::setCatalogObject(QObject* catalog)
{
    auto* value = qobject_cast<OrderStatusCatalog*>(catalog);
    if (m_model || value == m_catalog)
        return;
    m_catalog = value;
    Q_EMIT contextChanged();
}

OrderViewModel::Origin OrderSheetHost::origin() const
{
    OrderViewModel::Origin origin;
    origin.conversationID = present(m_conversationId);
    origin.editingOrderID = present(m_editingOrderId);
    if (origin.conversationID) {
        Conversation conversation;
        conversation.contactName = present(m_contactName);
        conversation.contactPhone = present(m_contactPhone);
        origin.customerID = present(m_customerId);
        origin.customerName = conversation.displayName();
        origin.customerPhone = conversation.contactPhone;
    }
    return origin;
}

void OrderSheetHost::start()
{
    if (m_model || !m_session || !m_catalog)
        return;
    m_service = std::make_shared<APIOrderService>(m_session->api());
    m_model = new OrderViewModel(*m_service, *m_catalog, origin(), this);
    OrderViewModel* model = m_model;
    m_productSearch = new SearchAsYouType(m_session->clock(), [model] { return model->runSearch(); }, this);
    m_customerSearch = new SearchAsYouType(m_session->clock(), [model] { return model->runCustomerSearch(); }, this);
    connect(model, &OrderViewModel::createdChanged, this, &OrderSheetHost::watchCreated);
    Q_EMIT modelChanged();
    m_scope.launch([model]() -> QCoro::Task<> { co_await model->loadForEdit(); });
}

void OrderSheetHost::watchCreated()
{
    const auto& created = m_model->created();
    if (!created || created->id == m_lastCreatedId)
        return;
    m_lastCreatedId = created->id;
    Q_EMIT orderCreated();
}

} // namespace marovelle
