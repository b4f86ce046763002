/*
 * Answers each call with one coroutine that awaits one endpoint function over the borrowed API
 * client. It adds no state, retry or error handling, so an exception from the call reaches the
 * awaiting caller unchanged. Arguments arrive by value and are moved on, so the coroutine owns
 * them while it is suspended.
 */
#include "apipaymentqrservice.h"

#include "paymentqrendpoints.h"

#include "conversations/conversationendpoints.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

QCoro::Task<QList<Bank>> APIPaymentQRService::banks()
{
    co_return co_await paymentqrapi::banks(m_client);
}

QCoro::Task<QList<BankAccountInfo>> APIPaymentQRService::bankAccounts()
{
    co_return co_await paymentqrapi::accounts(m_client);
}

QCoro::Task<> APIPaymentQRService::setDefaultBankAccount(QString id)
{
    co_await paymentqrapi::setDefaultAccount(m_client, std::move(id));
}

QCoro::Task<> APIPaymentQRService::deleteBankAccount(QString id)
{
    co_await paymentqrapi::deleteAccount(m_client, std::move(id));
}

QCoro::Task<GeneratedQR> APIPaymentQRService::generateQR(GenerateQRRequest request)
{
    co_return co_await paymentqrapi::generate(m_client, std::move(request));
}

QCoro::Task<QList<OrderDetail>> APIPaymentQRService::payableOrders(std::optional<QString> customerId)
{
    co_return co_await paymentqrapi::payableOrders(m_client, std::move(customerId));
}

// The form's image message passes the picture's address as both content and mediaUrl; its text
// message passes no mediaUrl.
QCoro::Task<Message> APIPaymentQRService::sendMessage(QString conversationId, QString content, QString type,
                                                      std::optional<QString> mediaUrl)
{
    co_return co_await chatapi::sendMessage(m_client, std::move(conversationId), std::move(content),
                                            std::move(type), std::move(mediaUrl));
}

std::unique_ptr<PaymentQRService> makePaymentQRService(WorkspaceContext& context)
{
    return std::make_unique<APIPaymentQRService>(context.api());
}

} // namespace marovelle
