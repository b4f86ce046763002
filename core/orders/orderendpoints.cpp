/*
 * Turns order calls into requests on the API client: a path, a query and, for the status change, a
 * body go through client.json, which gives back the decoded reply. The list call gets its query
 * from ordersQuery, which sends nothing itself and depends on its arguments alone. The coroutines
 * take ids, filters and sort by value because these must live in the coroutine frame while the
 * call is suspended.
 */
#include "orderendpoints.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"

using namespace Qt::StringLiterals;

namespace marovelle::orderapi {

namespace {

struct StatusBody {
    QString status;
    static constexpr auto fields() { return std::tuple{json::field("status", &StatusBody::status)}; }
};

// Listing a busy shop's orders with their lines and options takes longer than the usual 20 s.
constexpr double ordersTimeoutSeconds = 30;

// No-break spaces count as blank too, being space separators; a line feed is a control character
// and does not.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Tabs and space separators off both ends; a typed line break is part of the search.
QString trimBlanks(const QString& text)
{
    // For "  ab" plus a tab, begin stops at 2 and end at 4, so mid(2, 2) gives "ab". All-blank
    // text brings begin up to end and gives an empty string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

Query ordersQuery(const std::optional<OrderStatus>& status, const std::optional<QString>& search,
                  const std::optional<QDateTime>& from, const OrderSort& sort, int page, int limit)
{
    Query query{{u"page"_s, QString::number(page)}, {u"limit"_s, QString::number(limit)}};
    if (status)
        query.append({u"status"_s, status->key});
    // Field and direction go together or not at all. "created_at" ascending is not the default, so
    // it is sent, with dir=asc.
    if (!sort.isDefault()) {
        query.append({u"sort"_s, sort.field});
        query.append({u"dir"_s, sort.ascending ? u"asc"_s : u"desc"_s});
    }
    if (search) {
        if (const QString text = trimBlanks(*search); !text.isEmpty())
            query.append({u"search"_s, text});
    }
    // An invalid date is dropped like a missing one. Midnight of 1 May at +07:00 is sent as 30
    // April, 17:00:00Z.
    if (from && from->isValid())
        query.append({u"from"_s, from->toUTC().toString(Qt::ISODate)});
    return query;
}

QCoro::Task<OrderPage> orders(APIClient& client, std::optional<OrderStatus> status, std::optional<QString> search,
                              std::optional<QDateTime> from, OrderSort sort, int page, int limit)
{
    Query query = ordersQuery(status, search, from, sort, page, limit);
    co_return co_await client.json<OrderPage>(u"GET"_s, u"/orders"_s, std::move(query), ordersTimeoutSeconds);
}

QCoro::Task<OrderDetail> setOrderStatus(APIClient& client, QString id, OrderStatus status)
{
    const QString path = u"/orders/"_s + api::segment(id) + u"/status"_s;
    // A named body: GCC 12 destroys a braced temporary inside a co_await expression twice.
    StatusBody body{status.key};
    Query query;
    co_return co_await client.json<OrderDetail>(u"PATCH"_s, path, std::move(query), std::move(body));
}

QCoro::Task<OrderDetail> order(APIClient& client, QString id)
{
    const QString path = u"/orders/"_s + api::segment(id);
    co_return co_await client.json<OrderDetail>(u"GET"_s, path);
}

QCoro::Task<QList<OrderStatus>> orderStatuses(APIClient& client)
{
    co_return co_await client.json<QList<OrderStatus>>(u"GET"_s, u"/order-statuses"_s);
}

} // namespace marovelle::orderapi
