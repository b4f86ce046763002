#pragma once

#include "orderdetail.h"

#include "conversations/message.h"

#include <QCoroTask>

#include <optional>

namespace marovelle {

// What an order's payment section asks of the service. No defaults. Failures throw as the API client does.
class OrderPaymentService {
public:
    virtual ~OrderPaymentService() = default;

    // The order with its payment QR filled in.
    virtual QCoro::Task<OrderDetail> createPaymentQR(QString orderId) = 0;
    // Posts one message into the customer conversation: the chat's own send.
    virtual QCoro::Task<Message> sendMessage(QString conversationId, QString content, QString type,
                                             std::optional<QString> mediaUrl) = 0;
};

} // namespace marovelle
