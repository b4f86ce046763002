/*
 * Maps each payment QR operation to one HTTP call, whose reply the client decodes into the type
 * named as template argument. Paths, queries and bodies that need building are locals made before
 * the await. Generation and the order list pass their own timeouts, and the order list is the one
 * reply filtered before it is returned.
 */
#include "paymentqrendpoints.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"
#include "orders/orderstatus.h"

using namespace Qt::StringLiterals;

namespace marovelle::paymentqrapi {

namespace {

constexpr double generateTimeoutSeconds = 45;
constexpr double ordersTimeoutSeconds = 30;

// The payable orders' reply: unlike the order list, one order that does not decode fails it all.
struct PayableOrdersReply {
    QList<OrderDetail> orders;
    static constexpr auto fields() { return std::tuple{json::field("orders", &PayableOrdersReply::orders)}; }
};

// The id a1 gives /payment-qr/accounts/a1; setDefaultAccount() appends its fixed suffix after the
// id has been made a segment.
QString accountPath(const QString& id)
{
    return u"/payment-qr/accounts/"_s + api::segment(id);
}

} // namespace

QCoro::Task<QList<Bank>> banks(APIClient& client)
{
    co_return co_await client.json<QList<Bank>>(u"GET"_s, u"/payment-qr/banks"_s);
}

QCoro::Task<QList<BankAccountInfo>> accounts(APIClient& client)
{
    co_return co_await client.json<QList<BankAccountInfo>>(u"GET"_s, u"/payment-qr/accounts"_s);
}

QCoro::Task<> setDefaultAccount(APIClient& client, QString id)
{
    const QString path = accountPath(id) + u"/default"_s;
    EmptyBody body;
    Query query; // named: no temporaries inside co_await
    co_await client.json<EmptyResponse>(u"PATCH"_s, path, std::move(query), std::move(body));
}

QCoro::Task<> deleteAccount(APIClient& client, QString id)
{
    const QString path = accountPath(id);
    co_await client.json<EmptyResponse>(u"DELETE"_s, path);
}

QCoro::Task<GeneratedQR> generate(APIClient& client, GenerateQRRequest request)
{
    Query query; // named: no temporaries inside co_await
    co_return co_await client.json<GeneratedQR>(u"POST"_s, u"/payment-qr/generate"_s, std::move(query),
                                                std::move(request), generateTimeoutSeconds);
}

QCoro::Task<QList<OrderDetail>> payableOrders(APIClient& client, std::optional<QString> customerId)
{
    // The limit applies before the cancelled orders are dropped, and no further page is asked for:
    // a reply of 50 orders with 3 cancelled gives 47.
    Query query{{u"limit"_s, u"50"_s}};
    if (customerId) // an empty id is still sent: only a missing one means every customer
        query.append({u"customer_id"_s, *customerId});
    const PayableOrdersReply reply =
        co_await client.json<PayableOrdersReply>(u"GET"_s, u"/orders"_s, std::move(query), ordersTimeoutSeconds);
    QList<OrderDetail> payable;
    for (const OrderDetail& order : reply.orders) {
        // The status is compared as a text key, so a status this code does not know counts as
        // payable.
        if (order.status != OrderStatus::cancelled.key)
            payable.append(order);
    }
    co_return payable;
}

} // namespace marovelle::paymentqrapi
