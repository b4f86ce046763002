/*
 * Turns each order editor action into one HTTP call on the shared client and decodes the reply
 * into its type. Every call is a coroutine that builds its path, query and body first and then
 * awaits the client. The catalogue goes through a private wrapper type, because it tolerates bad
 * elements where the customer and option lists do not.
 */
#include "ordereditorendpoints.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"
#include "foundation/lossylist.h"
#include "foundation/trimming.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// The catalogue as a bare array whose bad elements are stepped over silently: a product the client cannot
// read is simply not offered.
struct ProductList {
    QList<Product> items;
};

struct OrderMessageBody {
    QString content;
    QString messageType;
    QString orderId;
    static constexpr auto fields()
    {
        return std::tuple{json::field("content", &OrderMessageBody::content),
                          json::field("messageType", &OrderMessageBody::messageType),
                          json::field("orderId", &OrderMessageBody::orderId)};
    }
};

// Calls that pass none of these limits leave the timeout to the client.
constexpr double catalogueTimeoutSeconds = 30;
constexpr double saveTimeoutSeconds = 30;
constexpr double draftTimeoutSeconds = 120;

} // namespace

namespace json {

// Must be declared before products() uses the type, since a specialization has to precede the
// first use that would instantiate the template.
template<>
struct Codec<ProductList> {
    static QString typeName() { return QStringLiteral("Array<Product>"); }
    static ProductList decode(const QJsonValue& v, DecodeContext& c)
    {
        // A reply of another JSON type fails the call instead of passing for an empty catalogue.
        if (!v.isArray())
            throw c.typeMismatch(typeName(), v);
        // Keeps the elements that decoded, in order: three products with one unreadable give a
        // list of two.
        return ProductList{decodeElements<Product>(v.toArray(), c).items};
    }
};

} // namespace json

namespace orderapi {

Query productsQuery(const std::optional<QString>& search, int limit)
{
    // With limit 50, the search " tea " gives active_only=true, limit=50, search=tea; a search of
    // blanks only gives just the first two.
    Query query{{u"active_only"_s, u"true"_s}, {u"limit"_s, QString::number(limit)}};
    if (search) {
        if (const QString text = trimSpacesAndTabs(*search); !text.isEmpty())
            query.append({u"search"_s, text});
    }
    return query;
}

// Text and request arguments are taken by value here and below, because a coroutine can outlive
// the caller's temporaries while it is suspended; only the client is a reference.
QCoro::Task<QList<Product>> products(APIClient& client, std::optional<QString> search, int limit)
{
    Query query = productsQuery(search, limit);
    ProductList list = co_await client.json<ProductList>(u"GET"_s, u"/products"_s, std::move(query),
                                                         catalogueTimeoutSeconds);
    // A member of a local is not moved implicitly, so without the move the list would be copied.
    co_return std::move(list.items);
}

QCoro::Task<Product> product(APIClient& client, QString id)
{
    const QString path = u"/products/"_s + api::segment(id);
    co_return co_await client.json<Product>(u"GET"_s, path);
}

QCoro::Task<CreatedOrder> createOrder(APIClient& client, CreateOrderRequest request)
{
    // Creating needs no query, but the body and timeout come after it in the argument list, so an
    // empty one is passed.
    Query query;
    co_return co_await client.json<CreatedOrder>(u"POST"_s, u"/orders"_s, std::move(query), std::move(request),
                                                 saveTimeoutSeconds);
}

QCoro::Task<CreatedOrder> updateOrder(APIClient& client, QString id, CreateOrderRequest request)
{
    const QString path = u"/orders/"_s + api::segment(id);
    Query query;
    co_return co_await client.json<CreatedOrder>(u"PUT"_s, path, std::move(query), std::move(request),
                                                 saveTimeoutSeconds);
}

QCoro::Task<OrderDraft> aiOrderDraft(APIClient& client, QString conversationId, QString messageId)
{
    const QString path = u"/conversations/"_s + api::segment(conversationId) + u"/messages/"_s
        + api::segment(messageId) + u"/ai-order-draft"_s;
    Query query;
    // The two ids in the path are the whole input, so the POST carries an empty body.
    EmptyBody body;
    co_return co_await client.json<OrderDraft>(u"POST"_s, path, std::move(query), std::move(body),
                                               draftTimeoutSeconds);
}

QCoro::Task<> sendOrderMessage(APIClient& client, QString conversationId, QString text, QString orderId)
{
    const QString path = u"/conversations/"_s + api::segment(conversationId) + u"/messages"_s;
    Query query;
    // Filled by position, and all three members are strings: a changed member order would still
    // compile and send the text under the wrong name.
    OrderMessageBody body{std::move(text), u"text"_s, std::move(orderId)};
    co_await client.json<EmptyResponse>(u"POST"_s, path, std::move(query), std::move(body));
}

QCoro::Task<QList<OrderCustomer>> searchCustomers(APIClient& client, QString query)
{
    Query items{{u"q"_s, query}};
    // Decoded as a plain list, without a tolerant wrapper like the catalogue's.
    co_return co_await client.json<QList<OrderCustomer>>(u"GET"_s, u"/orders/customers/search"_s, std::move(items));
}

QCoro::Task<QList<OrderOptionDef>> orderOptions(APIClient& client)
{
    co_return co_await client.json<QList<OrderOptionDef>>(u"GET"_s, u"/order-options"_s);
}

} // namespace orderapi

} // namespace marovelle
