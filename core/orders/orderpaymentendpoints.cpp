#include "orderpaymentendpoints.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"

using namespace Qt::StringLiterals;

namespace marovelle::orderapi {

QCoro::Task<OrderDetail> createPaymentQR(APIClient& client, QString orderId)
{
    constexpr double timeoutSeconds = 45;
    const QString path = u"/orders/"_s + api::segment(orderId) + u"/payment-qr"_s;
    EmptyBody body;
    co_return co_await client.json<OrderDetail>(u"POST"_s, path, Query{}, std::move(body), timeoutSeconds);
}

} // namespace marovelle::orderapi
