#include "paymentqrsheethost.h"

#include "apipaymentqrservice.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

PaymentQRSheetHost::PaymentQRSheetHost(QObject* parent) : QObject(parent) {}

PaymentQRSheetHost::~PaymentQRSheetHost()
{
    m_scope.cancel();
    if (!m_model)
        return;
    if (!m_session) {
        delete m_model;
        return;
    }
    // Work the member started on its way: the session keeps the view model (and its service) until it ended.
    m_session->launcher().releaseWhenIdle(
        m_model, this,
        [model = m_model] { return !model->isGenerating() && !model->isSending() && !model->isChangingAccounts(); },
        m_service, &PaymentQRViewModel::isGeneratingChanged, &PaymentQRViewModel::isSendingChanged,
        &PaymentQRViewModel::isChangingAccountsChanged);
}

QObject* PaymentQRSheetHost::sessionObject() const
{
    return m_session;
}

void PaymentQRSheetHost::setSessionObject(QObject* session)
{
    auto* value = qobject_cast<WorkspaceContext*>(session);
    if (m_model || value == m_session)
        return;
    m_session = value;
    Q_EMIT contextChanged();
}

void PaymentQRSheetHost::start()
{
    if (m_model || !m_session)
        return;
    m_service = std::make_shared<APIPaymentQRService>(m_session->api());
    const std::optional<QString> customerId =
        m_customerId.isEmpty() ? std::nullopt : std::optional(m_customerId);
    m_model = new PaymentQRViewModel(*m_service, m_conversationId, customerId, this);
    Q_EMIT modelChanged();
    PaymentQRViewModel* model = m_model;
    m_scope.launch([model]() -> QCoro::Task<> { co_await model->load(); });
}

} // namespace marovelle
