/*
 * Serves a small customer directory from memory, with search, label filter, paging, relabelling
 * and creation, and reports the queries that a screen sent. serveCustomers() builds one list that
 * its route handlers share, so a change made by PATCH or POST shows in the next GET. Every list
 * request filters the whole directory first and cuts out the page afterwards. Calling
 * serveCustomers() again starts from a new list.
 */
#include "sessionharness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

using namespace Qt::StringLiterals;
using marovelle::fakes::FakeReply;
using marovelle::fakes::RecordedRequest;

namespace {

FakeReply jsonReply(const QJsonValue& value)
{
    // QJsonDocument takes only an array or an object at its root, so a value that is not an array
    // is written as an object.
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return FakeReply::json(document.toJson(QJsonDocument::Compact));
}

bool matches(const QJsonObject& customer, const RecordedRequest& request)
{
    const QString search = request.queryValue(u"search"_s);
    // Only the name is searched, ignoring case; a phone number finds nobody. Search and label must
    // both match.
    if (!search.isEmpty() && !customer.value(u"name"_s).toString().contains(search, Qt::CaseInsensitive))
        return false;
    const QString label = request.queryValue(u"label"_s);
    const QJsonArray labels = customer.value(u"label_ids"_s).toArray();
    // This special value selects customers without labels, while an empty label filters nothing.
    if (label == u"__none__"_s)
        return labels.isEmpty();
    return label.isEmpty() || labels.contains(label);
}

} // namespace

void SessionHarness::serveNothing(const QString& method, const QString& path)
{
    // The request stays unanswered, which keeps a screen in its loading state.
    m_service.on(method.toLatin1(), path, FakeReply::never());
}

QStringList SessionHarness::queries(const QString& method, const QString& path) const
{
    QStringList out;
    for (const RecordedRequest& request : m_service.requestsTo(method.toLatin1(), path)) {
        QStringList pairs;
        // Pairs keep the order of the request and are not escaped again, so a query reads like
        // "page=2&search=an".
        for (const auto& [key, value] : request.query)
            pairs.append(key + u'=' + value);
        out.append(pairs.join(u'&'));
    }
    return out;
}

QString SessionHarness::lastQuery(const QString& method, const QString& path) const
{
    const QStringList all = queries(method, path);
    return all.isEmpty() ? QString() : all.last();
}

void SessionHarness::serveCustomers(int count, const QString& firstJson)
{
    // Held by shared pointer because the handlers outlive this call and must all see the same
    // edits.
    auto customers = std::make_shared<QList<QJsonObject>>();
    // The given customers come first, ahead of the generated ones.
    for (const QJsonValue& value : QJsonDocument::fromJson(firstJson.toUtf8()).array())
        customers->append(value.toObject());
    // These ids must stay in step with the label records below, or customers would carry labels
    // that /api/labels does not know.
    static const QStringList labelIds{u"lb-a"_s, u"lb-b"_s, u"lb-c"_s, u"lb-d"_s, u"lb-e"_s};
    for (int i = 1; i <= count; ++i) {
        QJsonArray labels;
        // Every third customer has no label. Customer 1 gets lb-b, customer 5 wraps round to lb-a,
        // and customer 3 gets none.
        if (i % 3 != 0)
            labels.append(labelIds.at(i % labelIds.size()));
        // Numbers are zero-padded: customer 7 has id "c-007" and phone "0900000007".
        customers->append(QJsonObject{{u"id"_s, u"c-%1"_s.arg(i, 3, 10, QLatin1Char('0'))},
                                      {u"name"_s, u"Khách %1"_s.arg(i)},
                                      {u"phone"_s, u"09%1"_s.arg(i, 8, 10, QLatin1Char('0'))},
                                      {u"label_ids"_s, labels}});
    }
    const QJsonArray labels{
        QJsonObject{{u"id"_s, u"lb-a"_s}, {u"name"_s, u"Khách quen"_s}, {u"color"_s, u"#2E86DE"_s}},
        QJsonObject{{u"id"_s, u"lb-b"_s}, {u"name"_s, u"VIP"_s}, {u"color"_s, u"#E74C3C"_s}},
        QJsonObject{{u"id"_s, u"lb-c"_s}, {u"name"_s, u"Đặt tiệc"_s}, {u"color"_s, u"#FFF"_s}},
        QJsonObject{{u"id"_s, u"lb-d"_s}, {u"name"_s, u"Khách sỉ"_s}, {u"color"_s, u"#27AE60"_s}},
        QJsonObject{{u"id"_s, u"lb-e"_s}, {u"name"_s, u"Mới"_s}},
    };
    m_service.onRequest("GET", u"/api/customers"_s, [customers](const RecordedRequest& request) {
        const int page = std::max(1, request.queryValue(u"page"_s).toInt());
        // A missing limit converts to 0 and is raised to 1, so such a request gets one customer
        // per page.
        const int limit = std::clamp(request.queryValue(u"limit"_s).toInt(), 1, 100);
        QJsonArray matching;
        for (const QJsonObject& customer : std::as_const(*customers)) {
            if (matches(customer, request))
                matching.append(customer);
        }
        QJsonArray data;
        // With 45 matches and a limit of 20, page 2 covers indexes 20 to 39, page 3 covers 40 to
        // 44, and page 4 is empty. The total stays 45 on each.
        for (int i = (page - 1) * limit; i < std::min(int(matching.size()), page * limit); ++i)
            data.append(matching.at(i));
        return jsonReply(QJsonObject{{u"data"_s, data}, {u"total"_s, matching.size()}, {u"page"_s, page},
                                     {u"limit"_s, limit}});
    });
    m_service.on("GET", u"/api/labels"_s, jsonReply(labels));
    // What a chosen customer's detail reads: the record with no conversations, no field definitions, no calls.
    m_service.onRequest("GET", u"/api/customers/*"_s, [customers](const RecordedRequest& request) {
        // The id is decoded because the path segment may be percent-encoded.
        const QString id = QUrl::fromPercentEncoding(request.path.split('/').value(3));
        for (const QJsonObject& customer : std::as_const(*customers)) {
            if (customer.value(u"id"_s).toString() == id) {
                QJsonObject detail = customer;
                detail.insert(u"conversations"_s, QJsonArray());
                return jsonReply(detail);
            }
        }
        return FakeReply::json(404, R"({"message":"Không tìm thấy"})");
    });
    m_service.on("GET", u"/api/customer-fields"_s, jsonReply(QJsonArray()));
    m_service.on("GET", u"/api/calls"_s, FakeReply::json(R"({"data":[]})"));
    m_service.onRequest("PATCH", u"/api/customers/*/labels"_s, [customers](const RecordedRequest& request) {
        const QString id = QUrl::fromPercentEncoding(request.path.split('/').value(3));
        // The sent labels replace the old ones entirely. An unknown id changes nothing and still
        // gets 204.
        for (QJsonObject& customer : *customers) {
            if (customer.value(u"id"_s).toString() == id)
                customer.insert(u"label_ids"_s, request.jsonBody().value(u"label_ids"_s));
        }
        return FakeReply::empty(204);
    });
    m_service.onRequest("POST", u"/api/customers"_s, [customers](const RecordedRequest& request) {
        QJsonObject customer = request.jsonBody();
        // The list never shrinks, so the size gives a fresh number each time: with 50 customers
        // the new one is "c-new-51". Labels in the request are overwritten with none.
        customer.insert(u"id"_s, u"c-new-%1"_s.arg(customers->size() + 1));
        customer.insert(u"label_ids"_s, QJsonArray());
        // Put in front, so the new customer leads page 1 of an unfiltered list.
        customers->prepend(customer);
        return jsonReply(customer);
    });
}
