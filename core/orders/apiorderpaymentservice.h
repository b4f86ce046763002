#pragma once

#include "orderpaymentservice.h"

#include <memory>

namespace marovelle {

class APIClient;
class WorkspaceContext;

// OrderPaymentService over the API client; messages go through the chat's own send. The client must
// outlive it.
class APIOrderPaymentService final : public OrderPaymentService {
public:
    explicit APIOrderPaymentService(APIClient& client) : m_client(client) {}

    QCoro::Task<OrderDetail> createPaymentQR(QString orderId) override;
    QCoro::Task<Message> sendMessage(QString conversationId, QString content, QString type,
                                     std::optional<QString> mediaUrl) override;

private:
    APIClient& m_client;
};

// The service the feature's screens use: this one, over the workspace's API client.
std::unique_ptr<OrderPaymentService> makeOrderPaymentService(WorkspaceContext& context);

} // namespace marovelle
