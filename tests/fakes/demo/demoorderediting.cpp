/*
 * Answers the routes an order form needs (products, order options, customer search, a drafted
 * order) and saves orders into the book it is given. Create and update both go through
 * storedOrder, which computes lines and totals with the catalogue's prices where it knows the
 * product, and then through created for the reply. A create puts the order at the front of its
 * workspace's list; an update replaces it in place and only while it is pending. The same book is
 * handed on to DemoShipping, so a saved order is there for it too.
 */
#include "demoorderediting.h"

#include "demoshipping.h"

#include "fakes/fakeservice.h"
#include "formatting/textfolding.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

const QString ownWorkspace = u"ws-own"_s;

QJsonObject topping(const QString& productId, int n, const QString& name, double price)
{
    // The id joins product and number, as in p-trasua-t2. storedOrder finds picked toppings by
    // this id, so n must not repeat within a product.
    return {{u"id"_s, productId + u"-t"_s + QString::number(n)}, {u"name"_s, name}, {u"price"_s, price}};
}

QJsonObject product(const QString& id, const QString& name, const QString& code, double price, const QString& unit,
                    bool active, QJsonArray toppings = {})
{
    return {{u"id"_s, id},       {u"name"_s, name},          {u"code"_s, code},
            {u"price"_s, price}, {u"unit"_s, unit},          {u"is_active"_s, active},
            {u"toppings"_s, toppings}};
}

// The ids and toppings match those of the demo orders, so that an order opened for editing finds them.
QJsonArray catalogue()
{
    // The last two products are inactive: the list leaves them out when active_only is true, but
    // findProduct still returns them, so an order that holds one can be opened and saved with its
    // catalogue price.
    return {product(u"p-banhmi"_s, u"Bánh mì thịt nướng"_s, u"BM01"_s, 25000, u"ổ"_s, true),
            product(u"p-bonglan"_s, u"Bánh bông lan trứng muối"_s, u"BL01"_s, 45000, u"hộp"_s, true,
                    {topping(u"p-bonglan"_s, 1, u"Thêm chà bông"_s, 10000)}),
            product(u"p-sukem"_s, u"Bánh su kem"_s, u"SK01"_s, 12000, u"cái"_s, true),
            product(u"p-trasua"_s, u"Trà sữa trân châu"_s, u"TS01"_s, 35000, u"ly"_s, true,
                    {topping(u"p-trasua"_s, 1, u"Trân châu đen"_s, 5000), topping(u"p-trasua"_s, 2, u"Thạch dừa"_s, 3000),
                     topping(u"p-trasua"_s, 3, u"Kem cheese"_s, 8000)}),
            product(u"p-banhkem"_s, u"Bánh kem sinh nhật"_s, u"BK01"_s, 350000, u"cái"_s, true,
                    {topping(u"p-banhkem"_s, 1, u"Nến số"_s, 5000)}),
            product(u"p-cafe"_s, u"Cà phê sữa đá"_s, u"CF01"_s, 29000, u"ly"_s, true,
                    {topping(u"p-cafe"_s, 1, u"Thêm shot"_s, 10000)}),
            product(u"p-dauxanh"_s, u"Bánh đậu xanh"_s, u"DX01"_s, 60000, u"hộp"_s, true),
            product(u"p-trungthu"_s, u"Bánh trung thu nhân thập cẩm"_s, u"TT01"_s, 85000, u"cái"_s, false),
            product(u"p-banhtet"_s, u"Bánh tét lá cẩm"_s, u"BT01"_s, 120000, u"đòn"_s, false)};
}

QJsonArray orderOptions()
{
    // storedOrder goes through these definitions to collect an order's values, so their order here
    // is also the order in a saved order. It matches on key alone; required and applies_to are for
    // the client and are not checked on a save.
    return {QJsonObject{{u"id"_s, u"opt-1"_s}, {u"key"_s, u"giao_luc"_s}, {u"name"_s, u"Giờ giao"_s},
                        {u"type"_s, u"datetime"_s}, {u"required"_s, false}, {u"applies_to"_s, QJsonArray{u"delivery"_s}},
                        {u"active"_s, true}},
            QJsonObject{{u"id"_s, u"opt-2"_s}, {u"key"_s, u"so_ban"_s}, {u"name"_s, u"Số bàn"_s},
                        {u"type"_s, u"number"_s}, {u"required"_s, false}, {u"applies_to"_s, QJsonArray{u"dine_in"_s}},
                        {u"active"_s, true}},
            QJsonObject{{u"id"_s, u"opt-3"_s}, {u"key"_s, u"do_ngot"_s}, {u"name"_s, u"Độ ngọt"_s},
                        {u"type"_s, u"select"_s}, {u"values"_s, QJsonArray{u"Ít ngọt"_s, u"Vừa"_s, u"Ngọt"_s}},
                        {u"required"_s, true}, {u"applies_to"_s, QJsonArray{}}, {u"active"_s, true}},
            QJsonObject{{u"id"_s, u"opt-4"_s}, {u"key"_s, u"goi_qua"_s}, {u"name"_s, u"Gói quà"_s},
                        {u"type"_s, u"boolean"_s}, {u"required"_s, false}, {u"applies_to"_s, QJsonArray{}},
                        {u"active"_s, true}}};
}

FakeReply reply(const QJsonValue& value)
{
    return FakeReply::json(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

std::optional<QJsonObject> findProduct(const QString& id)
{
    // Inactive products are found as well. An id outside the catalogue, the empty one included,
    // gives nullopt, which storedOrder takes as the sign to keep the line's own snapshots.
    for (const QJsonValue& p : catalogue()) {
        if (p[u"id"_s].toString() == id)
            return p.toObject();
    }
    return std::nullopt;
}

// The order as the service stores it, from a create or update body; unknown products keep their snapshots.
// A customer of the register is copied in by its id: the body names it, the service writes its name and
// phone into the order.
QJsonObject storedOrder(const QJsonObject& body, QJsonObject order, const std::optional<QJsonObject>& customer)
{
    // The order comes in by value as the base: id, order_number, status and created_at are not
    // touched below and carry over, so a create can pass a fresh order and an update the stored
    // one. The lines are rebuilt from the body each time, never merged with the old ones.
    QJsonArray lines;
    double subtotal = 0;
    for (const QJsonValue& value : body[u"line_items"_s].toArray()) {
        const QJsonObject line = value.toObject();
        const auto known = findProduct(line[u"product_id"_s].toString());
        // These values from the body stand only for a product the catalogue lacks; a known one
        // overwrites both name and price below.
        QString name = line[u"product_name_snapshot"_s].toString(u"Sản phẩm"_s);
        double unit = line[u"unit_price_snapshot"_s].toDouble();
        QJsonArray toppings;
        if (known) {
            name = (*known)[u"name"_s].toString();
            unit = (*known)[u"price"_s].toDouble();
            // Picks are matched by id against this product's own toppings, and name and price come
            // from the catalogue; an id it does not have is dropped. Each match raises the unit
            // price: p-trasua with toppings 1 and 3 costs 35000 + 5000 + 8000 = 48000, so a
            // quantity of 2 adds 96000 to the subtotal.
            for (const QJsonValue& picked : line[u"topping_selections"_s].toArray()) {
                for (const QJsonValue& t : (*known)[u"toppings"_s].toArray()) {
                    if (t[u"id"_s] == picked[u"id"_s]) {
                        toppings.append(t);
                        unit += t[u"price"_s].toDouble();
                    }
                }
            }
        }
        // A missing, zero or negative quantity counts as 1. So does a fractional one, since toInt
        // gives 0 for a number that is not whole.
        const int quantity = std::max(line[u"quantity"_s].toInt(), 1);
        subtotal += unit * quantity;
        QJsonObject stored{{u"product_name_snapshot"_s, name}, {u"unit_price_snapshot"_s, unit},
                           {u"quantity"_s, quantity}, {u"topping_selections"_s, toppings}};
        if (known)
            stored.insert(u"product_id"_s, (*known)[u"id"_s]);
        lines.append(stored);
    }
    // A negative discount counts as 0. One larger than the subtotal is stored as sent and only the
    // total stops at 0: 96000 less 100000 keeps a discount_amount of 100000 and a total of 0.
    const double discount = std::max(body[u"discount_amount"_s].toDouble(), 0.0);
    order.insert(u"line_items"_s, lines);
    order.insert(u"subtotal"_s, subtotal);
    order.insert(u"discount_amount"_s, discount);
    order.insert(u"total"_s, std::max(subtotal - discount, 0.0));
    // An update replaces these fields as a whole: one left out of the body is removed from the
    // order. The customer's name and phone further down stay as they were when the body does not
    // mention them.
    for (const char* key : {"note", "order_type", "conversation_id"}) {
        const QString name = QString::fromLatin1(key);
        if (body.contains(name))
            order.insert(name, body[name]);
        else
            order.remove(name);
    }
    if (body.contains("conversation_id"_L1))
        order.insert(u"chat_conversation_id"_s, body[u"conversation_id"_s]);
    // The list is built anew, so a body without options empties it. Name and type are copied from
    // the definition, and a key without a definition is dropped.
    QJsonArray options;
    const QJsonObject values = body[u"options"_s].toObject();
    for (const QJsonValue& def : orderOptions()) {
        const QString key = def[u"key"_s].toString();
        if (values.contains(key))
            options.append(QJsonObject{{u"key"_s, key}, {u"name"_s, def[u"name"_s]}, {u"value"_s, values[key]},
                                       {u"type"_s, def[u"type"_s]}});
    }
    order.insert(u"options"_s, options);
    // From here on later steps overwrite earlier ones: the plain name and phone first, then
    // new_customer, and last the register's customer, who wins over both.
    if (body.contains("customer_name"_L1))
        order.insert(u"customer_name_snapshot"_s, body[u"customer_name"_s]);
    if (body.contains("customer_phone"_L1))
        order.insert(u"customer_phone_snapshot"_s, body[u"customer_phone"_s]);
    if (body.contains("new_customer"_L1)) {
        order.insert(u"customer_name_snapshot"_s, body[u"new_customer"_s][u"name"_s]);
        if (body[u"new_customer"_s].toObject().contains("phone"_L1))
            order.insert(u"customer_phone_snapshot"_s, body[u"new_customer"_s][u"phone"_s]);
    }
    // The id is kept even when the register does not know it; the name and phone then remain those
    // set above or already stored.
    if (body.contains("customer_id"_L1))
        order.insert(u"customer_id"_s, body[u"customer_id"_s]);
    if (customer) {
        order.insert(u"customer_name_snapshot"_s, (*customer)[u"name"_s]);
        // A customer without a phone clears the snapshot; otherwise an order moved to another
        // customer would keep the previous one's number.
        if (customer->contains("phone"_L1))
            order.insert(u"customer_phone_snapshot"_s, (*customer)[u"phone"_s]);
        else
            order.remove(u"customer_phone_snapshot"_s);
    }
    return order;
}

// The service's reply to a save: the message for the customer only when the order has a conversation.
QJsonObject created(const QJsonObject& order, bool updated)
{
    QJsonObject out{{u"id"_s, order[u"id"_s]}, {u"order_number"_s, order[u"order_number"_s]},
                    {u"total"_s, order[u"total"_s]}, {u"status"_s, order[u"status"_s]}};
    if (order.contains("conversation_id"_L1)) {
        // The amount is printed with 'f' and no decimals because the default format switches to an
        // exponent for large sums: 1050000 would read 1.05e+06. An updated order DH02013 of 96000
        // gives "Đơn DH02013 đã được cập nhật. Tổng: 96000 đồng."
        out.insert(u"conversation_id"_s, order[u"conversation_id"_s]);
        out.insert(u"customer_message"_s, (updated ? u"Đơn "_s : u"Tiệm Bánh Lan đã nhận đơn "_s)
                                              + order[u"order_number"_s].toString()
                                              + (updated ? u" đã được cập nhật. Tổng: "_s : u". Tổng: "_s)
                                              + QString::number(order[u"total"_s].toDouble(), 'f', 0) + u" đồng."_s);
    }
    return out;
}

} // namespace

void DemoOrderEditing::install(FakeService& service, std::shared_ptr<DemoOrderBook> book, DemoCustomerLookup customers)
{
    // The register's customer that a save names, when the register holds it.
    const auto customerOf = [customers](const RecordedRequest& request, const QJsonObject& body) {
        const QString id = body[u"customer_id"_s].toString();
        // An empty std::function throws when called, so it is tested first. With nullopt,
        // storedOrder relies on what the body says about the customer.
        return customers && !id.isEmpty() ? customers(request.workspaceId(), id) : std::nullopt;
    };
    service.onRequest("GET", u"/api/products"_s, [](const RecordedRequest& request) {
        const bool activeOnly = request.queryValue(u"active_only"_s) == "true"_L1;
        const QString search = request.queryValue(u"search"_s);
        // A limit that is not a number parses as 0 and is raised to 1; anything above 100 is cut
        // to 100.
        const int limit = std::clamp(request.queryValue(u"limit"_s).toInt(), 1, 100);
        QJsonArray out;
        for (const QJsonValue& p : catalogue()) {
            if (activeOnly && !p[u"is_active"_s].toBool())
                continue;
            if (!containsFolded(p[u"name"_s].toString(), search) && !containsFolded(p[u"code"_s].toString(), search))
                continue;
            if (out.size() < limit)
                out.append(p);
        }
        return reply(out);
    });
    service.onRequest("GET", u"/api/products/*"_s, [](const RecordedRequest& request) {
        if (const auto found = findProduct(request.pathSegment(3)))
            return reply(*found);
        return FakeReply::json(404, R"({"message":"Không tìm thấy sản phẩm"})");
    });
    service.onRequest("GET", u"/api/order-options"_s, [](const RecordedRequest& request) {
        return reply(request.workspaceId() == ownWorkspace ? orderOptions() : QJsonArray());
    });
    service.onRequest("GET", u"/api/orders/customers/search"_s, [](const RecordedRequest& request) {
        const QString query = request.queryValue(u"q"_s).trimmed();
        QJsonArray out;
        // For another workspace the condition fails at once and the reply is an empty list. The
        // search covers the customers as seeded, so a rename does not show here, while a save
        // looks the chosen id up in the register and stores the current name.
        for (int i = 0; request.workspaceId() == ownWorkspace && i < DemoCustomers::customerCount && out.size() < 20; ++i) {
            const QJsonObject c = DemoCustomers::seededCustomer(i);
            // The name is compared folded, the phone as a plain piece of text. An empty query is
            // contained in every phone, so it lists the first 20 of the 40 customers.
            if (!containsFolded(c[u"name"_s].toString(), query) && !c[u"phone"_s].toString().contains(query))
                continue;
            QJsonObject hit{{u"id"_s, c[u"id"_s]}, {u"name"_s, c[u"name"_s]}, {u"phone"_s, c[u"phone"_s]}};
            if (c.contains("email"_L1))
                hit.insert(u"email"_s, c[u"email"_s]);
            out.append(hit);
        }
        return reply(out);
    });
    service.onRequest("POST", u"/api/conversations/*/messages/*/ai-order-draft"_s, [](const RecordedRequest&) {
        // The draft is the same for whichever message is asked about. Its first item has only an
        // id and a quantity while the second also brings snapshots, so a client meets both forms.
        return reply(QJsonObject{
            {u"items"_s, QJsonArray{QJsonObject{{u"product_id"_s, u"p-bonglan"_s}, {u"quantity"_s, 2}},
                                    QJsonObject{{u"product_id"_s, u"p-trasua"_s},
                                                {u"product_name_snapshot"_s, u"Trà sữa trân châu"_s},
                                                {u"unit_price_snapshot"_s, 35000}, {u"quantity"_s, 1}}}},
            {u"note"_s, u"Khách hẹn lấy lúc 17 giờ"_s}});
    });
    service.onRequest("POST", u"/api/orders"_s, [book, customerOf](const RecordedRequest& request) {
        const QJsonObject body = request.jsonBody();
        // Refused before the book is touched, so a rejected order takes no number.
        if (body[u"line_items"_s].toArray().isEmpty())
            return FakeReply::json(400, R"({"message":"Đơn hàng cần ít nhất một sản phẩm"})");
        QList<QJsonObject>& orders = book->orders[request.workspaceId()];
        // Counts the workspace's orders, seeded ones included: with 12 in the book the next is
        // ord-new-13 and DH02013. The ids stay distinct only while no order is taken out of the
        // list.
        const int n = int(orders.size()) + 1;
        QJsonObject order{{u"id"_s, u"ord-new-"_s + QString::number(n)},
                          {u"order_number"_s, u"DH"_s + QString::number(2000 + n).rightJustified(5, u'0')},
                          {u"status"_s, u"pending"_s},
                          {u"created_at"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                          {u"origin"_s, body.contains("conversation_id"_L1) ? u"Zalo"_s : u"Tại quầy"_s}};
        order = storedOrder(body, order, customerOf(request, body));
        orders.prepend(order);
        return reply(created(order, false));
    });
    service.onRequest("PUT", u"/api/orders/*"_s, [book, customerOf](const RecordedRequest& request) {
        const QJsonObject body = request.jsonBody();
        for (QJsonObject& order : book->orders[request.workspaceId()]) {
            if (order[u"id"_s].toString() != request.pathSegment(3))
                continue;
            // Tested once the id has matched, so a processed order answers 409 and an unknown one
            // 404. storedOrder leaves the status alone, so a saved order stays pending and can be
            // edited again.
            if (order[u"status"_s].toString() != "pending"_L1)
                return FakeReply::json(409, R"({"message":"Đơn đã được xử lý, không sửa được nữa"})");
            order = storedOrder(body, order, customerOf(request, body));
            return reply(created(order, true));
        }
        return FakeReply::json(404, R"({"message":"Không tìm thấy đơn hàng"})");
    });
    // The move has to come last: the handlers above copy the pointer when they are registered, and
    // after the move it is empty.
    DemoShipping::install(service, std::move(book));
}

} // namespace marovelle::fakes
