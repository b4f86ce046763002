/*
 * Turns the shipping calls into requests on the API client and hands back the decoded replies. The
 * order calls build a path with orderPath, pack their arguments into a private body struct whose
 * fields() names the JSON keys, and POST it with a timeout of their own; listing the channels is a
 * plain GET. Nothing is kept between calls, so the caller carries the id of a chosen quote from
 * shippingQuotes to ship.
 */
#include "shippingendpoints.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"
#include "foundation/lossylist.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// A type of its own, so that the codec below governs this one reply and leaves the decoding of
// other QList<ShippingOption> values alone.
struct OptionList {
    QList<ShippingOption> items;
};

struct Dropoff {
    QString address;
    std::optional<QString> name;
    std::optional<QString> phone;
    static constexpr auto fields()
    {
        return std::tuple{json::field("address", &Dropoff::address), json::field("name", &Dropoff::name),
                          json::field("phone", &Dropoff::phone)};
    }
};

struct QuoteBody {
    std::optional<QString> optionId;
    Dropoff dropoff;
    std::optional<double> weightKg;
    static constexpr auto fields()
    {
        return std::tuple{json::field("optionId", &QuoteBody::optionId), json::field("dropoff", &QuoteBody::dropoff),
                          json::field("weightKg", &QuoteBody::weightKg)};
    }
};

struct BookingBody {
    QString quoteId;
    static constexpr auto fields() { return std::tuple{json::field("quoteId", &BookingBody::quoteId)}; }
};

struct CancelBody {
    std::optional<QString> reason; // never set by this client
    static constexpr auto fields() { return std::tuple{json::field("reason", &CancelBody::reason)}; }
};

constexpr double quoteTimeoutSeconds = 90;
constexpr double bookingTimeoutSeconds = 45;

// Only the order id goes through api::segment; the action is joined as it stands, so it has to be
// a plain path word such as "quote".
QString orderPath(const QString& orderId, const QString& action)
{
    return u"/shipping/orders/"_s + api::segment(orderId) + u'/' + action;
}

} // namespace

namespace json {

template<>
struct Codec<OptionList> {
    static QString typeName() { return QStringLiteral("Array<ShippingOption>"); }
    static OptionList decode(const QJsonValue& v, DecodeContext& c)
    {
        // A reply that is no array fails as a whole; single elements are left to decodeElements,
        // of whose result just the items are kept.
        if (!v.isArray())
            throw c.typeMismatch(typeName(), v);
        return OptionList{decodeElements<ShippingOption>(v.toArray(), c).items};
    }
};

} // namespace json

namespace shippingapi {

QCoro::Task<QList<ShippingOption>> shippingOptions(APIClient& client)
{
    OptionList list = co_await client.json<OptionList>(u"GET"_s, u"/shipping/options"_s);
    co_return std::move(list.items);
}

// The strings come by value because the coroutine can outlive the caller's own; they live in its
// frame and are moved on from there.
QCoro::Task<ShippingQuoteResult> shippingQuotes(APIClient& client, QString orderId, std::optional<QString> optionId,
                                                QString address, std::optional<QString> name,
                                                std::optional<QString> phone, std::optional<double> weightKg)
{
    const QString path = orderPath(orderId, u"quote"_s);
    QuoteBody body{std::move(optionId), Dropoff{std::move(address), std::move(name), std::move(phone)}, weightKg};
    // Stays empty; it is passed because the body and the timeout follow it in the argument list.
    Query query;
    co_return co_await client.json<ShippingQuoteResult>(u"POST"_s, path, std::move(query), std::move(body),
                                                        quoteTimeoutSeconds);
}

QCoro::Task<OrderDetail> cancelShipping(APIClient& client, QString orderId)
{
    const QString path = orderPath(orderId, u"cancel"_s);
    CancelBody body;
    Query query;
    co_return co_await client.json<OrderDetail>(u"POST"_s, path, std::move(query), std::move(body),
                                                bookingTimeoutSeconds);
}

QCoro::Task<OrderDetail> ship(APIClient& client, QString orderId, QString quoteId)
{
    const QString path = orderPath(orderId, u"ship"_s);
    BookingBody body{std::move(quoteId)};
    Query query;
    co_return co_await client.json<OrderDetail>(u"POST"_s, path, std::move(query), std::move(body),
                                                bookingTimeoutSeconds);
}

} // namespace shippingapi

} // namespace marovelle
