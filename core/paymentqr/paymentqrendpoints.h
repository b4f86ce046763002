#pragma once

#include "bank.h"
#include "bankaccountinfo.h"
#include "generatedqr.h"

#include "orders/orderdetail.h"

#include <QCoroTask>

#include <optional>

namespace marovelle {

class APIClient;

// The payment QR endpoints over the one API client. Account ids enter the path as one segment, the customer
// id the query unchanged. The client must outlive the call.
namespace paymentqrapi {

QCoro::Task<QList<Bank>> banks(APIClient& client);
QCoro::Task<QList<BankAccountInfo>> accounts(APIClient& client);
// PATCH with an empty JSON object; the reply body is not read.
QCoro::Task<> setDefaultAccount(APIClient& client, QString id);
// DELETE without a body; the reply body is not read.
QCoro::Task<> deleteAccount(APIClient& client, QString id);
// 45 s: the service draws the QR and may save a typed account on the way.
QCoro::Task<GeneratedQR> generate(APIClient& client, GenerateQRRequest request);
// GET /orders?limit=50[&customer_id=…], 30 s, one page. The reply must carry "orders" and every order in it
// must decode; the result keeps all but the cancelled ones, in the reply's order.
QCoro::Task<QList<OrderDetail>> payableOrders(APIClient& client, std::optional<QString> customerId);

} // namespace paymentqrapi
} // namespace marovelle
