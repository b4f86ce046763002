/*
 * Forwards the two payment requests over one client, the QR to the order endpoints and the message
 * to the chat endpoints, and lets their failures pass to the caller.
 */
#include "apiorderpaymentservice.h"

#include "orderpaymentendpoints.h"

#include "conversations/conversationendpoints.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

QCoro::Task<OrderDetail> APIOrderPaymentService::createPaymentQR(QString orderId)
{
    co_return co_await orderapi::createPaymentQR(m_client, std::move(orderId));
}

// mediaUrl is for messages that carry media; the payment view model passes the QR's url for the
// image and nullopt for the text.
QCoro::Task<Message> APIOrderPaymentService::sendMessage(QString conversationId, QString content, QString type,
                                                         std::optional<QString> mediaUrl)
{
    co_return co_await chatapi::sendMessage(m_client, std::move(conversationId), std::move(content),
                                            std::move(type), std::move(mediaUrl));
}

std::unique_ptr<OrderPaymentService> makeOrderPaymentService(WorkspaceContext& context)
{
    return std::make_unique<APIOrderPaymentService>(context.api());
}

} // namespace marovelle
