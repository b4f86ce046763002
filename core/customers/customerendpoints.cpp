/*
 * Turns calls about customers, labels and custom fields into REST requests and decodes the
 * answers. Each function builds its path and, for a write, a small body struct whose fields()
 * names the JSON keys, then awaits the client. No state is kept between calls. Arguments other
 * than the client are taken by value because a coroutine can outlive its caller's variables; the
 * client is a reference and must live until the call ends.
 */
#include "customerendpoints.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"
#include "foundation/trimming.h"

using namespace Qt::StringLiterals;

namespace marovelle::customerapi {

namespace {

// Passed to every request below, so changing it moves them all.
constexpr double timeout = 20;

// Carries the name alone. Address and custom fields go to the same PUT path in bodies of their
// own, so one edit does not send the values of another.
struct RenameBody {
    QString name;
    static constexpr auto fields() { return std::tuple{json::field("name", &RenameBody::name)}; }
};

struct AddressBody {
    QString address;
    static constexpr auto fields() { return std::tuple{json::field("address", &AddressBody::address)}; }
};

// The list is not optional: removing the last label sends an empty list rather than leaving the
// key out.
struct LabelsBody {
    QStringList labelIds;
    static constexpr auto fields() { return std::tuple{json::field("labelIds", &LabelsBody::labelIds)}; }
};

// The key goes out in snake case, but the map's own keys are field ids and must not be converted,
// or the values would no longer match their definitions.
struct CustomFieldsBody {
    QMap<QString, CustomFieldValue> customFields;
    static constexpr auto fields() { return std::tuple{json::field("customFields", &CustomFieldsBody::customFields)}; }
};

// createCustomer fills this by position. Phone, email, notes and address share one type, so
// reordering them here without changing that call would still compile and send values under the
// wrong keys.
struct NewCustomerBody {
    QString name;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> notes;
    std::optional<QString> address;
    static constexpr auto fields()
    {
        return std::tuple{json::field("name", &NewCustomerBody::name), json::field("phone", &NewCustomerBody::phone),
                          json::field("email", &NewCustomerBody::email), json::field("notes", &NewCustomerBody::notes),
                          json::field("address", &NewCustomerBody::address)};
    }
};

// Also filled by position. The options go out for every kind of field, as an empty list when there
// are none.
struct NewFieldBody {
    QString name;
    CustomFieldType type = CustomFieldType::Text;
    QStringList options;
    static constexpr auto fields()
    {
        return std::tuple{json::field("name", &NewFieldBody::name), json::field("type", &NewFieldBody::type),
                          json::field("options", &NewFieldBody::options)};
    }
};

// The id is encoded because a "/" or "?" inside it would otherwise change which endpoint is
// called.
QString customerPath(const QString& id)
{
    return u"/customers/"_s + api::segment(id);
}

} // namespace

QCoro::Task<Paged<Customer>> customers(APIClient& api, std::optional<QString> search, std::optional<QString> label,
                                       int page, int limit)
{
    // Page and limit are always sent, filters only when they hold something. Page 2, limit 50,
    // label "" and search " lan " give page=2, limit=50 and search=lan.
    Query query{{u"page"_s, QString::number(page)}, {u"limit"_s, QString::number(limit)}};
    if (label && !label->isEmpty())
        query.append({u"label"_s, *label});
    if (search) {
        const QString trimmed = trimSpacesAndTabs(*search);
        // A search of blanks alone is dropped, so it lists customers unfiltered instead of
        // searching for an empty text.
        if (!trimmed.isEmpty())
            query.append({u"search"_s, trimmed});
    }
    co_return co_await api.json<Paged<Customer>>(u"GET"_s, u"/customers"_s, std::move(query), timeout);
}

QCoro::Task<CustomerDetail> customer(APIClient& api, QString id)
{
    QString path = customerPath(id);
    Query query;
    // The two nullopt arguments stand for the body and its content type, which this GET does not
    // have.
    co_return co_await api.perform<CustomerDetail>(u"GET"_s, std::move(path), std::move(query), std::nullopt,
                                                   std::nullopt, timeout);
}

QCoro::Task<QList<CustomerLabel>> labels(APIClient& api)
{
    co_return co_await api.json<QList<CustomerLabel>>(u"GET"_s, u"/labels"_s, Query(), timeout);
}

QCoro::Task<> renameCustomer(APIClient& api, QString id, QString name)
{
    QString path = customerPath(id);
    RenameBody body{std::move(name)};
    // Nothing in the answer is handed back, so callers keep the name they sent.
    co_await api.json<EmptyResponse>(u"PUT"_s, std::move(path), Query(), std::move(body), timeout);
}

QCoro::Task<> setCustomerLabels(APIClient& api, QString customerId, QStringList labelIds)
{
    // The suffix is added after the id was encoded, so its slash still separates path segments.
    QString path = customerPath(customerId) + u"/labels"_s;
    LabelsBody body{std::move(labelIds)};
    co_await api.json<EmptyResponse>(u"PATCH"_s, std::move(path), Query(), std::move(body), timeout);
}

QCoro::Task<> setCustomerAddress(APIClient& api, QString customerId, QString address)
{
    QString path = customerPath(customerId);
    AddressBody body{std::move(address)};
    co_await api.json<EmptyResponse>(u"PUT"_s, std::move(path), Query(), std::move(body), timeout);
}

QCoro::Task<Customer> createCustomer(APIClient& api, QString name, std::optional<QString> phone,
                                     std::optional<QString> email, std::optional<QString> notes,
                                     std::optional<QString> address)
{
    NewCustomerBody body{std::move(name), std::move(phone), std::move(email), std::move(notes), std::move(address)};
    // Encoding comes before the request is made, so a failure here leaves the coroutine with
    // nothing sent. The five keys are single words and look the same in snake case.
    QByteArray bytes = json::encode(body, json::Keys::SnakeCase);
    Query query;
    co_return co_await api.perform<Customer>(u"POST"_s, u"/customers"_s, std::move(query), std::move(bytes),
                                             u"application/json"_s, timeout);
}

QCoro::Task<QList<CustomerFieldDef>> customerFields(APIClient& api)
{
    co_return co_await api.json<QList<CustomerFieldDef>>(u"GET"_s, u"/customer-fields"_s, Query(), timeout);
}

QCoro::Task<> saveCustomFields(APIClient& api, QString customerId, QMap<QString, CustomFieldValue> values)
{
    QString path = customerPath(customerId);
    CustomFieldsBody body{std::move(values)};
    co_await api.json<EmptyResponse>(u"PUT"_s, std::move(path), Query(), std::move(body), timeout);
}

QCoro::Task<CustomerFieldDef> createCustomerField(APIClient& api, QString name, CustomFieldType type,
                                                  QStringList options)
{
    NewFieldBody body{std::move(name), type, std::move(options)};
    QByteArray bytes = json::encode(body, json::Keys::SnakeCase);
    Query query;
    // The answer is the created definition; its id is the key under which customers' values for
    // the field are stored.
    co_return co_await api.perform<CustomerFieldDef>(u"POST"_s, u"/customer-fields"_s, std::move(query),
                                                     std::move(bytes), u"application/json"_s, timeout);
}

} // namespace marovelle::customerapi
