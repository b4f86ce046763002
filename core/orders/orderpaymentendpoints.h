#pragma once

#include "orderdetail.h"

#include <QCoroTask>

namespace marovelle {

class APIClient;

namespace orderapi {

// POST /orders/{id}/payment-qr with an empty JSON object, 45 s: the service draws the QR, stores it on the
// order and answers with the whole updated order.
QCoro::Task<OrderDetail> createPaymentQR(APIClient& client, QString orderId);

} // namespace orderapi
} // namespace marovelle
