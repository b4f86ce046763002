/*
 * Builds one view model per sheet once a session is set, then launches its first load. The service
 * is made first, because the model only refers to it; m_sheet receives both.
 */
#include "paymentqrsheethost.h"

#include "apipaymentqrservice.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

PaymentQRSheetHost::PaymentQRSheetHost(QObject* parent) : QObject(parent) {}

PaymentQRSheetHost::~PaymentQRSheetHost()
{
    // m_session is null when the session was destroyed first; then no launcher is handed over.
    m_sheet.release(this, m_session ? std::optional(m_session->launcher()) : std::nullopt);
}

QObject* PaymentQRSheetHost::sessionObject() const
{
    return m_session;
}

void PaymentQRSheetHost::setSessionObject(QObject* session)
{
    auto* value = qobject_cast<WorkspaceContext*>(session);
    if (m_sheet.get() || value == m_session)
        return;
    m_session = value;
    Q_EMIT contextChanged();
}

void PaymentQRSheetHost::start()
{
    if (m_sheet.get() || !m_session)
        return;
    m_service = makePaymentQRService(*m_session);
    // An empty id has to become no id, because the endpoint would still send an empty one as a
    // filter.
    const std::optional<QString> customerId =
        m_customerId.isEmpty() ? std::nullopt : std::optional(m_customerId);
    auto* model = new PaymentQRViewModel(*m_service, m_conversationId, customerId, this);
    m_sheet.set(model, m_service);
    Q_EMIT modelChanged();
    m_sheet.launch([model]() -> QCoro::Task<> { co_await model->load(); });
}

} // namespace marovelle
