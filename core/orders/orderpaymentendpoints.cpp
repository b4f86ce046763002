/*
 * Builds and awaits the request for an order's payment QR, passing the id through api::segment
 * before it joins the path.
 */
#include "orderpaymentendpoints.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"

using namespace Qt::StringLiterals;

namespace marovelle::orderapi {

// The client is held by reference and must outlive the returned task.
QCoro::Task<OrderDetail> createPaymentQR(APIClient& client, QString orderId)
{
    constexpr double timeoutSeconds = 45;
    const QString path = u"/orders/"_s + api::segment(orderId) + u"/payment-qr"_s;
    EmptyBody body;
    Query query; // named: no temporaries inside co_await
    co_return co_await client.json<OrderDetail>(u"POST"_s, path, std::move(query), std::move(body), timeoutSeconds);
}

} // namespace marovelle::orderapi
