/*
 * Answers the fake service's requests for customers, their labels and their custom fields from one
 * in-memory register, filled at install with customers computed from their index. The route
 * handlers share that register, so a write is seen by later reads. Renames travel both ways: a PUT
 * with a name calls the renamed callback, while the handed-back rename function changes the
 * register when a chat contact gets a new name. The routes own the register and the handed-back
 * functions only watch it, so those work just as long as the routes exist.
 */
#include "democustomers.h"

#include "fakes/fakeservice.h"
#include "formatting/textfolding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

// The workspace that has customers here. Requests for another one get empty lists, a 404 for a
// single customer and a 403 for customer edits.
const QString ownWorkspace = u"ws-own"_s;

// The state behind the routes. List order carries meaning: the paging walks customers from the
// back, so a new one must be appended to show up first.
struct Register {
    QList<QJsonObject> customers; // wire form, newest last
    QJsonArray labels;
    QJsonArray fields;
    // Number for the next created customer's id. It only goes up, so an id is not handed out
    // twice.
    int nextId = 1;
};

// Builds customer i from remainders of i alone, with no randomness, so the same index gives the
// same record on each run. The list lengths 8, 5 and 11 share no factor, so a generated name
// repeats only after 440 customers.
QJsonObject makeCustomer(int i)
{
    static const QStringList families{u"Nguyễn"_s, u"Trần"_s, u"Lê"_s, u"Phạm"_s, u"Hoàng"_s, u"Vũ"_s, u"Đặng"_s,
                                      u"Bùi"_s};
    static const QStringList middles{u"Thị"_s, u"Văn"_s, u"Minh"_s, u"Thu"_s, u"Quốc"_s};
    static const QStringList givens{u"Lan"_s, u"Hùng"_s, u"Mai"_s, u"Tuấn"_s, u"Hương"_s, u"Dũng"_s, u"Ngọc"_s,
                                    u"Phương"_s, u"Khoa"_s, u"Thảo"_s, u"Long"_s};
    static const QStringList streets{u"Phố Huế"_s, u"Hàng Bông"_s, u"Kim Mã"_s, u"Láng Hạ"_s, u"Cầu Giấy"_s};
    static const QStringList labelIds{u"lb-regular"_s, u"lb-vip"_s, u"lb-party"_s, u"lb-wholesale"_s};
    static const QStringList cakes{u"Bánh bông lan"_s, u"Bánh su kem"_s, u"Bánh mì hoa cúc"_s, u"Bánh kem dâu"_s};

    // The newest customer is the one who writes in the inbox's chat "Trần Thị Hoa" (Zalo OA, the same phone):
    // that chat's customer record, orders, payment QR and invoice buyer are hers.
    const bool newest = i == DemoCustomers::customerCount - 1;
    const QString name = newest ? u"Trần Thị Hoa"_s
                                : families.at(i % families.size()) + u' ' + middles.at(i % middles.size()) + u' '
                                      + givens.at(i % givens.size());
    // Ids count from 1 and are padded to three digits: i = 0 gives cus-001.
    const QString id = u"cus-%1"_s.arg(i + 1, 3, 10, QLatin1Char('0'));
    // The remainder is taken before the addition, so the number stays between 12345678 and
    // 99999998 and fills the eight digits after 09. For i = 1 it is 12345678 + 7919, giving
    // 0912353597.
    QJsonObject customer{{u"id"_s, id}, {u"name"_s, name},
                         {u"phone"_s, newest ? u"0912345678"_s
                                             : u"09%1"_s.arg(12345678 + i * 7919 % 87654321, 8, 10, QLatin1Char('0'))},
                         {u"conversation_count"_s, newest ? 1 : i % 4}};
    if (i % 3 == 0)
        customer.insert(u"email"_s, u"khach%1@gmail.com"_s.arg(i + 1));
    if (i % 2 == 0)
        customer.insert(u"address"_s, u"%1 %2, Hà Nội"_s.arg(10 + i).arg(streets.at(i % streets.size())));
    if (i % 5 == 0)
        customer.insert(u"notes"_s, u"Thích giao buổi sáng"_s);
    QJsonArray labels;
    // Every fourth customer gets no label here, so the filter for unlabelled customers has
    // something to find: i = 3 stays empty, while i = 7 gets the VIP label from the next step.
    if (i % 4 != 3)
        labels.append(labelIds.at(i % labelIds.size()));
    if (i % 7 == 0)
        labels.append(u"lb-vip"_s);
    // Both steps can pick VIP, as for i = 21 (21 % 4 is 1 and 21 % 7 is 0). The second copy is
    // dropped so a label id appears once.
    if (labels.size() == 2 && labels.at(0) == labels.at(1))
        labels.removeLast();
    customer.insert(u"label_ids"_s, labels);
    // The first contact's channel follows the parity of i. For the newest customer it is Zalo OA
    // only while customerCount is even, so changing the count by one moves her to Facebook.
    const QString channel = i % 2 ? u"zalo_oa"_s : u"facebook"_s;
    QJsonArray contacts{QJsonObject{{u"id"_s, u"ct-%1"_s.arg(i + 1)}, {u"name"_s, name}, {u"channel_type"_s, channel}}};
    // The newest customer wrote on three channels (the list shows three overlapping badges).
    if (newest) {
        contacts.append(QJsonObject{{u"id"_s, u"ct-%1-tg"_s.arg(i + 1)}, {u"name"_s, name}, {u"channel_type"_s, u"telegram"_s}});
        contacts.append(QJsonObject{{u"id"_s, u"ct-%1-mail"_s.arg(i + 1)}, {u"name"_s, name}, {u"channel_type"_s, u"email"_s}});
    }
    customer.insert(u"contacts"_s, contacts);
    customer.insert(u"status"_s, i % 3 == 0 ? u"open"_s : u"resolved"_s);
    QJsonObject values;
    // Month runs from 1 to 12 and day from 1 to 28, so the date exists in any month. For i = 14 it
    // is 1984-03-15.
    if (i % 2 == 0)
        values.insert(u"cf-birthday"_s, u"19%1-%2-%3"_s.arg(70 + i % 30).arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                             .arg(1 + i % 28, 2, 10, QLatin1Char('0')));
    values.insert(u"cf-cake"_s, cakes.at(i % cakes.size()));
    values.insert(u"cf-points"_s, i * 15);
    values.insert(u"cf-promo"_s, i % 3 != 1);
    if (i % 4 == 0)
        values.insert(u"cf-delivery"_s, u"Gọi trước khi giao"_s);
    customer.insert(u"custom_fields"_s, values);
    return customer;
}

// The label and field ids below must match those makeCustomer writes into label_ids and
// custom_fields, and the cake options repeat its cake list. Change them together.
std::shared_ptr<Register> seed()
{
    auto r = std::make_shared<Register>();
    for (int i = 0; i < DemoCustomers::customerCount; ++i)
        r->customers.append(makeCustomer(i));
    // Seeded ids end at customerCount, so the first created customer takes the number after it:
    // with 40 seeded, cus-041.
    r->nextId = DemoCustomers::customerCount + 1;
    r->labels = QJsonArray{QJsonObject{{u"id"_s, u"lb-regular"_s}, {u"name"_s, u"Khách quen"_s}, {u"color"_s, u"#2E86DE"_s}},
                           QJsonObject{{u"id"_s, u"lb-vip"_s}, {u"name"_s, u"VIP"_s}, {u"color"_s, u"#E74C3C"_s}},
                           QJsonObject{{u"id"_s, u"lb-party"_s}, {u"name"_s, u"Đặt tiệc"_s}, {u"color"_s, u"#8E44AD"_s}},
                           QJsonObject{{u"id"_s, u"lb-wholesale"_s}, {u"name"_s, u"Khách sỉ"_s}, {u"color"_s, u"#27AE60"_s}},
                           // A colour the web version let through that is not "#RRGGBB": drawn blue.
                           QJsonObject{{u"id"_s, u"lb-online"_s}, {u"name"_s, u"Mua online"_s}, {u"color"_s, u"#F0A"_s}}};
    r->fields = QJsonArray{
        QJsonObject{{u"id"_s, u"cf-birthday"_s}, {u"name"_s, u"Ngày sinh"_s}, {u"type"_s, u"date"_s}, {u"options"_s, QJsonArray()}, {u"order"_s, 1}},
        QJsonObject{{u"id"_s, u"cf-cake"_s}, {u"name"_s, u"Bánh yêu thích"_s}, {u"type"_s, u"combobox"_s},
                    {u"options"_s, QJsonArray{u"Bánh bông lan"_s, u"Bánh su kem"_s, u"Bánh mì hoa cúc"_s, u"Bánh kem dâu"_s}},
                    {u"order"_s, 2}},
        QJsonObject{{u"id"_s, u"cf-points"_s}, {u"name"_s, u"Điểm tích luỹ"_s}, {u"type"_s, u"number"_s}, {u"options"_s, QJsonArray()}, {u"order"_s, 3}},
        QJsonObject{{u"id"_s, u"cf-promo"_s}, {u"name"_s, u"Nhận tin khuyến mãi"_s}, {u"type"_s, u"boolean"_s}, {u"options"_s, QJsonArray()}, {u"order"_s, 4}},
        QJsonObject{{u"id"_s, u"cf-delivery"_s}, {u"name"_s, u"Ghi chú giao hàng"_s}, {u"type"_s, u"text"_s}, {u"options"_s, QJsonArray()}, {u"order"_s, 5}},
    };
    return r;
}

bool ownWorkspaceAsked(const RecordedRequest& request)
{
    return request.header("X-Workspace-Id") == ownWorkspace.toUtf8();
}

// A JSON document holds an array or an object at its top, so anything that is not an array goes
// out as an object, and a plain value would become {}.
FakeReply jsonReply(const QJsonValue& value)
{
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return FakeReply::json(document.toJson(QJsonDocument::Compact));
}

// Members of other workspaces may not manage customers there.
FakeReply refused()
{
    return FakeReply::json(403, R"({"message":"Bạn không có quyền quản lý khách hàng"})");
}

FakeReply notFound()
{
    return FakeReply::json(404, R"({"message":"Không tìm thấy khách hàng"})");
}

// The customer id of "/api/customers/<id>[/...]", decoded.
QString customerIdOf(const RecordedRequest& request)
{
    // The path starts with a slash, so the first part is empty: "/api/customers/cus-001/labels"
    // splits into "", "api", "customers", "cus-001" and "labels", with the id at index 3.
    const QList<QByteArray> parts = request.path.split('/');
    return parts.size() > 3 ? QUrl::fromPercentEncoding(parts.at(3)) : QString();
}

// Without regard to case and accents, as the service's search does: "ngoc" finds "Bùi Quốc Ngọc".
bool matchesSearch(const QJsonObject& customer, const QString& search)
{
    if (search.isEmpty())
        return true;
    // One matching member is enough. A customer without an email is compared as an empty string.
    for (const char* key : {"name", "phone", "email"}) {
        if (containsFolded(customer.value(QLatin1StringView(key)).toString(), search))
            return true;
    }
    return false;
}

// An empty label means no filter, and __none__ selects customers without labels. Other values must
// equal a whole label id.
bool matchesLabel(const QJsonObject& customer, const QString& label)
{
    const QJsonArray labels = customer.value(u"label_ids"_s).toArray();
    if (label.isEmpty())
        return true;
    if (label == u"__none__"_s)
        return labels.isEmpty();
    return labels.contains(label);
}

// Filters first and cuts the page afterwards, so total counts the matches across pages. Another
// workspace gets an ordinary empty page, not a refusal.
FakeReply page(const Register& r, const RecordedRequest& request)
{
    // A missing or non-numeric value converts to 0, which becomes page 1 here and a limit of one
    // customer below.
    const int pageNumber = std::max(1, request.queryValue(u"page"_s).toInt());
    const int limit = std::clamp(request.queryValue(u"limit"_s).toInt(), 1, 100);
    QJsonArray matching;
    if (ownWorkspaceAsked(request)) {
        // Newest first, as the shop expects to see them.
        for (auto it = r.customers.crbegin(); it != r.customers.crend(); ++it) {
            if (matchesSearch(*it, request.queryValue(u"search"_s)) && matchesLabel(*it, request.queryValue(u"label"_s)))
                matching.append(*it);
        }
    }
    QJsonArray data;
    // Page 2 with a limit of 20 takes matches 20 to 39. A page past the end leaves data empty
    // while total keeps its value.
    for (int i = (pageNumber - 1) * limit; i < std::min(int(matching.size()), pageNumber * limit); ++i)
        data.append(matching.at(i));
    return jsonReply(QJsonObject{{u"data"_s, data}, {u"total"_s, matching.size()}, {u"page"_s, pageNumber},
                                 {u"limit"_s, limit}});
}

// Returns a pointer into the list, or null for an unknown id. Appending a customer may move the
// elements, so the pointer must not be used after that.
QJsonObject* find(Register& r, const QString& id)
{
    for (QJsonObject& customer : r.customers) {
        if (customer.value(u"id"_s).toString() == id)
            return &customer;
    }
    return nullptr;
}

} // namespace

// Gives the record as first seeded, whatever edits an installed register has seen since.
QJsonObject DemoCustomers::seededCustomer(int i)
{
    return makeCustomer(i);
}

DemoCustomerRegister DemoCustomers::install(FakeService& service,
                                            std::function<QJsonArray(const QString& customerId)> conversationsOf,
                                            std::function<void(const QString& customerId, const QString& name)> renamed)
{
    auto r = seed();
    service.onRequest("GET", u"/api/customers"_s, [r](const RecordedRequest& request) { return page(*r, request); });
    service.onRequest("GET", u"/api/customers/*"_s, [r, conversationsOf](const RecordedRequest& request) {
        const QJsonObject* customer = ownWorkspaceAsked(request) ? find(*r, customerIdOf(request)) : nullptr;
        if (!customer)
            return notFound();
        // Works on a copy, so the conversations go into the answer only and are asked for afresh
        // on each request.
        QJsonObject detail = *customer;
        detail.insert(u"conversations"_s, conversationsOf ? conversationsOf(customerIdOf(request)) : QJsonArray());
        return jsonReply(detail);
    });
    service.onRequest("PUT", u"/api/customers/*"_s, [r, renamed](const RecordedRequest& request) {
        if (!ownWorkspaceAsked(request))
            return refused();
        QJsonObject* customer = find(*r, customerIdOf(request));
        if (!customer)
            return notFound();
        const QJsonObject body = request.jsonBody();
        // Members missing from the body keep their value. The merge is one level deep: a body with
        // custom_fields replaces that whole object.
        for (auto it = body.constBegin(); it != body.constEnd(); ++it)
            customer->insert(it.key(), it.value());
        // The callback runs even when the name sent equals the old one. The customer pointer is
        // used again afterwards, so the callback must not add customers to the register.
        if (body.contains(u"name"_s) && renamed)
            renamed(customer->value(u"id"_s).toString(), customer->value(u"name"_s).toString());
        return jsonReply(*customer);
    });
    service.onRequest("PATCH", u"/api/customers/*/labels"_s, [r](const RecordedRequest& request) {
        if (!ownWorkspaceAsked(request))
            return refused();
        QJsonObject* customer = find(*r, customerIdOf(request));
        if (!customer)
            return notFound();
        // Replaces the whole label list. A body without a label_ids array clears it.
        customer->insert(u"label_ids"_s, request.jsonBody().value(u"label_ids"_s).toArray());
        return FakeReply::empty(204);
    });
    service.onRequest("POST", u"/api/customers"_s, [r](const RecordedRequest& request) {
        if (!ownWorkspaceAsked(request))
            return refused();
        QJsonObject customer = request.jsonBody();
        // The trimmed name serves only this check; the name is stored as it was sent.
        if (customer.value(u"name"_s).toString().trimmed().isEmpty())
            return FakeReply::json(422, R"({"message":"Tên khách hàng không hợp lệ"})");
        // These members are set after the body is read, so values the client sent for them are
        // overwritten.
        customer.insert(u"id"_s, u"cus-%1"_s.arg(r->nextId++, 3, 10, QLatin1Char('0')));
        customer.insert(u"label_ids"_s, QJsonArray());
        customer.insert(u"contacts"_s, QJsonArray());
        customer.insert(u"conversation_count"_s, 0);
        customer.insert(u"custom_fields"_s, QJsonObject());
        r->customers.append(customer);
        return jsonReply(customer);
    });
    service.onRequest("GET", u"/api/labels"_s, [r](const RecordedRequest& request) {
        return jsonReply(ownWorkspaceAsked(request) ? r->labels : QJsonArray());
    });
    service.onRequest("GET", u"/api/customer-fields"_s, [r](const RecordedRequest& request) {
        return jsonReply(ownWorkspaceAsked(request) ? r->fields : QJsonArray());
    });
    service.onRequest("POST", u"/api/customer-fields"_s, [r](const RecordedRequest& request) {
        QJsonObject field = request.jsonBody();
        // Fields are only ever added, so the size gives a fresh number: after the five seeded ones
        // the first new field is cf-new-6 with order 6. For another workspace the field is
        // answered but not kept.
        field.insert(u"id"_s, u"cf-new-%1"_s.arg(r->fields.size() + 1));
        field.insert(u"order"_s, r->fields.size() + 1);
        if (ownWorkspaceAsked(request))
            r->fields.append(field);
        return jsonReply(field);
    });
    DemoCustomerRegister handed;
    // Hands out a copy, so changing it leaves the register alone. An unknown id, another workspace
    // or a register already gone gives nullopt.
    handed.lookup = [weak = std::weak_ptr<Register>(r)](const QString& workspaceId, const QString& customerId)
                        -> std::optional<QJsonObject> {
        const auto held = weak.lock();
        const QJsonObject* customer = held && workspaceId == ownWorkspace ? find(*held, customerId) : nullptr;
        return customer ? std::optional<QJsonObject>(*customer) : std::nullopt;
    };
    // Renames the customer and the contacts on the given channel; contacts on other channels keep
    // their names. It does not call the renamed callback, so a rename coming from a chat is not
    // reported back from here.
    handed.rename = [weak = std::weak_ptr<Register>(r)](const QString& customerId, const QString& channelType,
                                                        const QString& name) {
        const auto held = weak.lock();
        QJsonObject* customer = held ? find(*held, customerId) : nullptr;
        if (!customer)
            return;
        customer->insert(u"name"_s, name);
        QJsonArray contacts = customer->value(u"contacts"_s).toArray();
        for (qsizetype i = 0; i < contacts.size(); ++i) {
            QJsonObject contact = contacts[i].toObject();
            if (contact.value(u"channel_type"_s).toString() == channelType) {
                contact.insert(u"name"_s, name);
                contacts[i] = contact;
            }
        }
        // The array and its objects were read out as copies, so without this insert the new
        // contact names would be lost.
        customer->insert(u"contacts"_s, contacts);
    };
    return handed;
}

} // namespace marovelle::fakes
