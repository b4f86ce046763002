/*
 * Ties together what one showing of an order sheet needs. The session, the catalog and the context
 * are set first; start() then builds the service, the view model and both searches, and loads the
 * order to edit. Once the model exists the session and catalog setters do nothing, since it was
 * built on them.
 */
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
    // The searches call the view model through a raw pointer, so they go before the sheet releases
    // it.
    delete m_productSearch;
    delete m_customerSearch;
    // The session ending first deletes a model it holds at once, while the API client still exists.
    m_sheet.release(this, m_session ? std::optional(m_session->launcher()) : std::nullopt);
}

QObject* OrderSheetHost::sessionObject() const
{
    return m_session;
}

void OrderSheetHost::setSessionObject(QObject* session)
{
    // An object of another type casts to null and so clears the session.
    auto* value = qobject_cast<WorkspaceContext*>(session);
    if (m_sheet.get() || value == m_session)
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
    if (m_sheet.get() || value == m_catalog)
        return;
    m_catalog = value;
    Q_EMIT contextChanged();
}

OrderViewModel::Origin OrderSheetHost::origin() const
{
    OrderViewModel::Origin origin;
    origin.conversationId = present(m_conversationId);
    origin.editingOrderId = present(m_editingOrderId);
    // Without a conversation the customer and contact fields are ignored, even when set.
    if (origin.conversationId) {
        Conversation conversation;
        conversation.contactName = present(m_contactName);
        conversation.contactPhone = present(m_contactPhone);
        origin.customerId = present(m_customerId);
        origin.customerName = conversation.displayName();
        origin.customerPhone = conversation.contactPhone;
    }
    return origin;
}

void OrderSheetHost::start()
{
    // A call made too early builds nothing, and a later one can still succeed.
    if (m_sheet.get() || !m_session || !m_catalog)
        return;
    m_service = makeOrderService(*m_session);
    auto* model = new OrderViewModel(*m_service, *m_catalog, origin(), this);
    // The model refers to the service, so the sheet gets the shared pointer along with it.
    m_sheet.set(model, m_service);
    m_productSearch = new SearchAsYouType(m_session->clock(), [model] { return model->runSearch(); }, this);
    m_customerSearch = new SearchAsYouType(m_session->clock(), [model] { return model->runCustomerSearch(); }, this);
    connect(model, &OrderViewModel::createdChanged, this, &OrderSheetHost::watchCreated);
    // Sent only after both searches exist, because their properties share this signal.
    Q_EMIT modelChanged();
    m_sheet.launch([model]() -> QCoro::Task<> { co_await model->loadForEdit(); });
}

void OrderSheetHost::watchCreated()
{
    const auto& created = m_sheet.get()->created();
    // Saves giving ids A, A, B announce two orders, not three.
    if (!created || created->id == m_lastCreatedId)
        return;
    m_lastCreatedId = created->id;
    Q_EMIT orderCreated();
}

} // namespace marovelle
