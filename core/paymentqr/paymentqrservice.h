#pragma once

#include "bank.h"
#include "bankaccountinfo.h"
#include "generatedqr.h"

#include "conversations/message.h"
#include "orders/orderdetail.h"

#include <QCoroTask>

#include <optional>

namespace marovelle {

// What the payment QR sheet asks of the service. No defaults: a stand-in answers all seven. Failures throw
// as the API client does (APIError, or the cancellation).
class PaymentQRService {
public:
    virtual ~PaymentQRService() = default;

    virtual QCoro::Task<QList<Bank>> banks() = 0;
    virtual QCoro::Task<QList<BankAccountInfo>> bankAccounts() = 0;
    virtual QCoro::Task<> setDefaultBankAccount(QString id) = 0;
    virtual QCoro::Task<> deleteBankAccount(QString id) = 0;
    virtual QCoro::Task<GeneratedQR> generateQR(GenerateQRRequest request) = 0;
    // The customer's orders that can still be paid (all customers' without an id): cancelled ones left out.
    virtual QCoro::Task<QList<OrderDetail>> payableOrders(std::optional<QString> customerId) = 0;
    // Posts one message into the customer conversation: the chat's own send.
    virtual QCoro::Task<Message> sendMessage(QString conversationId, QString content, QString type,
                                             std::optional<QString> mediaUrl) = 0;
};

} // namespace marovelle
