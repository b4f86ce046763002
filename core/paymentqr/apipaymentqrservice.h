#pragma once

#include "paymentqrservice.h"

#include <memory>

namespace marovelle {

class APIClient;
class WorkspaceContext;

// PaymentQRService over the API client; messages go through the chat's own send. The client must outlive it.
class APIPaymentQRService final : public PaymentQRService {
public:
    explicit APIPaymentQRService(APIClient& client) : m_client(client) {}

    QCoro::Task<QList<Bank>> banks() override;
    QCoro::Task<QList<BankAccountInfo>> bankAccounts() override;
    QCoro::Task<> setDefaultBankAccount(QString id) override;
    QCoro::Task<> deleteBankAccount(QString id) override;
    QCoro::Task<GeneratedQR> generateQR(GenerateQRRequest request) override;
    QCoro::Task<QList<OrderDetail>> payableOrders(std::optional<QString> customerId) override;
    QCoro::Task<Message> sendMessage(QString conversationId, QString content, QString type,
                                     std::optional<QString> mediaUrl) override;

private:
    APIClient& m_client;
};

// The service the feature's screens use: this one, over the workspace's API client.
std::unique_ptr<PaymentQRService> makePaymentQRService(WorkspaceContext& context);

} // namespace marovelle
