/*
 * Builds an in-memory order book for the try-out and answers the order routes from it. install()
 * derives the orders of one workspace from their index, so apart from the times and the picture
 * address each run starts with the same data, then registers handlers that read and edit the book.
 * The handlers, the payment QR callback, the one-minute timer and the caller share the book
 * through one shared pointer, so a change made through one shows through the others. Orders stay
 * in wire form throughout: a reply carries the stored objects, serialised.
 */
#include "demoorders.h"

#include "demopaymentqr.h"

#include "fakes/fakeservice.h"
#include "formatting/textfolding.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

// demopaymentqr.cpp spells this id out as a literal, so the two must stay equal. install() fills
// this workspace with orders; the other one gets a status list but no orders from here.
const QString ownWorkspace = u"ws-own"_s;
const QString teamWorkspace = u"ws-team"_s;

// The two flags come in the order system, initial; both lists below keep exactly one initial
// status.
QJsonObject statusJson(const char* key, const QString& name, const char* color, bool system, bool initial)
{
    return {{u"key"_s, QString::fromLatin1(key)}, {u"name"_s, name}, {u"color"_s, QString::fromLatin1(color)},
            {u"system"_s, system}, {u"initial"_s, initial}};
}

// The keys "paid" and "cancelled" are tied to code further down: the timer skips cancelled orders
// and sets "paid", and the status route stamps paid_at on "paid". Renaming either key here means
// changing it there too.
QJsonArray ownStatuses()
{
    return {statusJson("pending", u"Chờ xử lý"_s, "#f59e0b", false, true),
            statusJson("paid", u"Đã thanh toán"_s, "#10b981", true, false),
            statusJson("confirmed", u"Đã xác nhận"_s, "#3b82f6", false, false),
            statusJson("preparing", u"Đang làm bánh"_s, "#8b5cf6", false, false),
            statusJson("completed", u"Hoàn thành"_s, "#16a34a", false, false),
            statusJson("cancelled", u"Đã huỷ"_s, "#ef4444", true, false)};
}

// The shop on Phố Huế starts its orders as "moi" and has no preparing step.
QJsonArray teamStatuses()
{
    // None of these keys is "paid", so giving an order one of them through the status route leaves
    // its paid_at alone.
    return {statusJson("da_coc", u"Đã đặt cọc"_s, "#0ea5e9", true, false),
            statusJson("moi", u"Đơn mới"_s, "#f97316", false, true),
            statusJson("dang_giao", u"Đang giao"_s, "#6366f1", false, false),
            statusJson("xong", u"Đã xong"_s, "#22c55e", false, false),
            statusJson("huy", u"Huỷ"_s, "#dc2626", true, false)};
}

// orderJson() takes toppings from the front of the list and at most two of them, so their order
// decides which ones turn up in orders. The list may be empty.
struct Product {
    const char* id;
    QString name;
    double price;
    QList<QPair<QString, double>> toppings; // name, price; ids follow the product's
};

// orderJson() picks by index modulo the size, so adding or moving an entry changes the lines and
// totals of the generated orders. Within one order it uses the offsets 0, 2 and 4: with six
// products these differ, while with four the first and the third would be the same product.
QList<Product> products()
{
    return {{"p-banhmi", u"Bánh mì thịt nướng"_s, 25000, {}},
            {"p-bonglan", u"Bánh bông lan trứng muối"_s, 45000, {{u"Thêm chà bông"_s, 10000}}},
            {"p-sukem", u"Bánh su kem"_s, 12000, {}},
            {"p-trasua", u"Trà sữa trân châu"_s, 35000, {{u"Trân châu đen"_s, 5000}, {u"Thạch dừa"_s, 3000},
                                                          {u"Kem cheese"_s, 8000}}},
            {"p-banhkem", u"Bánh kem sinh nhật"_s, 350000, {{u"Nến số"_s, 5000}}},
            {"p-cafe", u"Cà phê sữa đá"_s, 29000, {{u"Thêm shot"_s, 10000}}}};
}

struct Customer {
    const char* id;
    QString name;
    const char* phone;
};

// Picked by n modulo the size. The id also makes the chat id of the order, "conv-c-01" for the
// first entry.
QList<Customer> customers()
{
    return {{"c-01", u"Trần Minh Anh"_s, "0901234567"}, {"c-02", u"Lê Thị Hồng"_s, "0912345678"},
            {"c-03", u"Phạm Quốc Bảo"_s, "0987654321"}, {"c-04", u"Nguyễn Thu Trang"_s, "0934567890"},
            {"c-05", u"Võ Hoàng Long"_s, "0978123456"},  {"c-06", u"Đặng Ngọc Mai"_s, "0966778899"},
            {"c-07", u"Bùi Đức Thắng"_s, "0945112233"},  {"c-08", u"Hoàng Yến Nhi"_s, "0923456781"}};
}

// The same keys as in ownStatuses(). orderJson() indexes these three arrays with the literal
// moduli 6, 3 and 4, so a change in an array's length needs its modulus changed with it.
const char* const statusCycle[] = {"pending", "paid", "confirmed", "preparing", "completed", "cancelled"};
const char* const typeCycle[] = {"delivery", "pickup", "dine_in"};
const QString origins[] = {u"Facebook"_s, u"Zalo"_s, u"Tại quầy"_s, u"Website"_s};

// Derives one order from its zero-based index by remainders, with no randomness. Since 3 divides
// 6, the status fixes the type: pending and preparing orders are deliveries, paid and completed
// ones pickups, confirmed and cancelled ones dine-in.
QJsonObject orderJson(int n, const QDateTime& now)
{
    const QList<Product> catalogue = products();
    const QList<Customer> people = customers();
    const QString status = QString::fromLatin1(statusCycle[n % 6]);
    const QString type = QString::fromLatin1(typeCycle[n % 3]);
    // Spread over the last 40 days, newest first by number; the first few are from today.
    const QDateTime created = now.addSecs(-qint64(n) * 16 * 3600 - 600);

    QJsonArray lines;
    double subtotal = 0;
    // One to three lines: n = 3 gives one, n = 4 two, n = 5 three.
    for (int k = 0; k <= n % 3; ++k) {
        const Product& p = catalogue.at((n + k * 2) % catalogue.size());
        QJsonArray toppings;
        double unit = p.price;
        // One topping when n + k is even, up to two when it is odd, fewer if the product has
        // fewer. Their prices go into the unit price, so the snapshot already includes them and
        // must not have them added again.
        for (int t = 0; t < p.toppings.size() && t <= (n + k) % 2; ++t) {
            toppings.append(QJsonObject{{u"id"_s, QString::fromLatin1(p.id) + u"-t"_s + QString::number(t + 1)},
                                        {u"name"_s, p.toppings[t].first},
                                        {u"price"_s, p.toppings[t].second}});
            unit += p.toppings[t].second;
        }
        const int quantity = 1 + (n + k) % 4;
        // For n = 3 the only line is the milk tea at 35000 with toppings of 5000 and 3000, so the
        // unit price is 43000; the quantity is 1 + 3 % 4 = 4 and the subtotal 172000.
        subtotal += unit * quantity;
        lines.append(QJsonObject{{u"product_id"_s, QString::fromLatin1(p.id)},
                                 {u"product_name_snapshot"_s, p.name},
                                 {u"unit_price_snapshot"_s, unit},
                                 {u"quantity"_s, quantity},
                                 {u"topping_selections"_s, toppings}});
    }
    // Every fifth order, starting with n = 0, whose single line of 25000 leaves a total of 15000.
    // The payment QR routes refuse or show amounts based on this total, so it has to stay above
    // zero.
    const double discount = n % 5 == 0 ? 10000 : 0;
    const Customer& who = people.at(n % people.size());
    // Numbers fall while ids rise: n = 0 is "ord-1" with "DH01060", n = 59 is "ord-60" with
    // "DH01001".
    const QString number = u"DH"_s + QString::number(1060 - n).rightJustified(5, u'0');

    QJsonObject order{{u"id"_s, u"ord-"_s + QString::number(n + 1)},
                      {u"order_number"_s, number},
                      {u"status"_s, status},
                      {u"line_items"_s, lines},
                      {u"discount_amount"_s, discount},
                      {u"subtotal"_s, subtotal},
                      {u"total"_s, subtotal - discount},
                      {u"created_at"_s, created.toUTC().toString(Qt::ISODate)},
                      {u"order_type"_s, type},
                      {u"origin"_s, origins[n % 4]},
                      {u"payment_code"_s, u"TBL"_s + QString::number(48213 + n * 7)}};
    // Orders with n = 3, 10, 17 and so on carry no customer fields at all, which gives the screens
    // orders without a customer.
    if (n % 7 != 3) {
        order.insert(u"customer_id"_s, QString::fromLatin1(who.id));
        order.insert(u"customer_name_snapshot"_s, who.name);
        order.insert(u"customer_phone_snapshot"_s, QString::fromLatin1(who.phone));
        order.insert(u"chat_conversation_id"_s, u"conv-"_s + QString::fromLatin1(who.id));
    }
    // Orders of a customer of the register ("Trần Thị Hoa"), whose record opens from the order's name row and
    // whose chat offers them to the payment QR: one completed, one pending.
    if (n == 4 || n == 6) {
        // Neither index has the remainder 3 above, so both already hold a customer; insert()
        // replaces the values under the same keys. All four fields change together, or the name
        // and the chat would belong to different people.
        order.insert(u"customer_id"_s, u"cus-040"_s);
        order.insert(u"customer_name_snapshot"_s, u"Trần Thị Hoa"_s);
        order.insert(u"customer_phone_snapshot"_s, u"0912345678"_s);
        order.insert(u"chat_conversation_id"_s, u"c-hoa"_s);
    }
    if (n % 4 == 1)
        order.insert(u"note"_s, u"Ít đường, giao trước 11 giờ"_s);
    // Half an hour after creation. The newest order this applies to is n = 1, over sixteen hours
    // old, so the time lies in the past.
    if (status == "paid"_L1 || status == "completed"_L1)
        order.insert(u"paid_at"_s, created.addSecs(1800).toUTC().toString(Qt::ISODate));

    QJsonArray options;
    if (type == "delivery"_L1) {
        // Local wall-clock time without a zone suffix, unlike created_at and paid_at, which are
        // UTC.
        const QString at = created.toLocalTime().addDays(1).toString(u"yyyy-MM-dd'T'HH:mm"_s);
        options.append(QJsonObject{{u"key"_s, u"giao_luc"_s}, {u"name"_s, u"Giờ giao"_s}, {u"value"_s, at},
                                   {u"type"_s, u"datetime"_s}});
    }
    if (type == "dine_in"_L1) {
        // Table numbers run from 1 to 9; n = 2 sits at table 3. The value is a JSON number,
        // matching the declared type.
        options.append(QJsonObject{{u"key"_s, u"so_ban"_s}, {u"name"_s, u"Số bàn"_s}, {u"value"_s, 1 + n % 9},
                                   {u"type"_s, u"number"_s}});
    }
    // These indices also have n % 3 == 2, so such an order is dine-in and lists three options: the
    // table, the gift flag and the greeting.
    if (n % 6 == 2) {
        options.append(QJsonObject{{u"key"_s, u"goi_qua"_s}, {u"name"_s, u"Gói quà"_s}, {u"value"_s, true},
                                   {u"type"_s, u"boolean"_s}});
        options.append(QJsonObject{{u"key"_s, u"loi_chuc"_s}, {u"name"_s, u"Lời chúc trên bánh"_s},
                                   {u"value"_s, u"Chúc mừng sinh nhật!"_s}, {u"type"_s, u"text"_s}});
    }
    order.insert(u"options"_s, options);

    // The address is a placeholder for the one install() writes over it. The content here is the
    // order number, whereas the route that makes a QR for an order uses the payment code.
    if (n == 0) {
        order.insert(u"payment_qr"_s,
                     QJsonObject{{u"url"_s, u"https://qr.tiembanh.vn/demo/ord-1.png"_s},
                                 {u"amount"_s, subtotal - discount},
                                 {u"content"_s, number},
                                 {u"bank_name"_s, u"Vietcombank"_s},
                                 {u"account_no"_s, u"0071000123456"_s},
                                 {u"account_name"_s, u"NGUYEN THI LAN"_s}});
    }
    if (n == 2) {
        order.insert(u"shipping"_s, QJsonObject{{u"provider"_s, u"ahamove"_s},
                                                {u"carrier"_s, u"Ahamove"_s},
                                                {u"service"_s, u"Giao siêu tốc"_s},
                                                {u"fee"_s, 32000},
                                                {u"state"_s, u"delivering"_s},
                                                {u"status_text"_s, u"Tài xế đang giao"_s},
                                                {u"external_id"_s, u"AHM-88213"_s},
                                                {u"driver_name"_s, u"Ngô Văn Tài"_s},
                                                {u"driver_phone"_s, u"0909111222"_s},
                                                {u"channel_id"_s, u"ch-ahamove"_s}});
    }
    // A booking the courier gave up on: the detail shows it and offers shipping again.
    if (n == 5) {
        order.insert(u"shipping"_s, QJsonObject{{u"provider"_s, u"ahamove"_s},
                                                {u"carrier"_s, u"Ahamove"_s},
                                                {u"service"_s, u"Giao tiết kiệm"_s},
                                                {u"fee"_s, 18000},
                                                {u"state"_s, u"failed"_s},
                                                {u"status_text"_s, u"Không liên lạc được người nhận"_s},
                                                {u"channel_id"_s, u"ch-ahamove"_s}});
    }
    return order;
}

using Store = DemoOrderBook;

// The order id in "/api/orders/<id>" or "/api/orders/<id>/status".
QString orderIdOf(const RecordedRequest& request)
{
    // The path starts with a slash, so the first part is empty and the id is part 3: "", "api",
    // "orders", "ord-1". A shorter path gives an empty id.
    const QList<QByteArray> parts = request.path.split('/');
    return parts.size() > 3 ? QUrl::fromPercentEncoding(parts.at(3)) : QString();
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Each field yields the same variant type for every order, so two values compare directly. A
// missing text becomes an empty string, and an unknown field name falls back to the creation time.
QVariant sortValue(const QJsonObject& order, const QString& field)
{
    if (field == "total"_L1 || field == "subtotal"_L1)
        return order.value(field).toDouble();
    if (field == "discount"_L1)
        return order.value("discount_amount"_L1).toDouble();
    if (field == "items"_L1)
        return order.value("line_items"_L1).toArray().size();
    if (field == "customer"_L1)
        return order.value("customer_name_snapshot"_L1).toString();
    if (field == "phone"_L1)
        return order.value("customer_phone_snapshot"_L1).toString();
    if (field == "order_number"_L1 || field == "status"_L1 || field == "order_type"_L1 || field == "origin"_L1 ||
        field == "paid_at"_L1 || field == "payment_code"_L1 || field == "note"_L1)
        return order.value(field).toString();
    return order.value("created_at"_L1).toString(); // UTC "Z" texts sort as times
}

// Filters first, then sorts, then cuts out the page, so that the order and the total cover all
// matches and not just the page shown.
FakeReply listOrders(const Store& store, const RecordedRequest& request)
{
    // value() yields an empty list for an unknown workspace and, unlike operator[], adds no entry
    // to the book.
    const QList<QJsonObject> all = store.orders.value(request.workspaceId());
    const QString status = request.queryValue(u"status"_s);
    const QString search = request.queryValue(u"search"_s);
    // The payment QR sheet lists one customer's orders.
    std::optional<QString> customer;
    // The optional tells an absent parameter from an empty one: without customer_id nothing is
    // filtered, while "customer_id=" keeps just the orders that have no customer. If the name is
    // repeated, the last one counts.
    for (const auto& [name, value] : request.query) {
        if (name == "customer_id"_L1)
            customer = value;
    }
    // Absent or unreadable text gives an invalid time, which switches this filter off. The bound
    // is inclusive.
    const auto from = QDateTime::fromString(request.queryValue(u"from"_s), Qt::ISODate);

    QList<QJsonObject> kept;
    for (const QJsonObject& order : all) {
        if (!status.isEmpty() && order.value("status"_L1).toString() != status)
            continue;
        if (customer && order.value("customer_id"_L1).toString() != *customer)
            continue;
        if (from.isValid() && QDateTime::fromString(order.value("created_at"_L1).toString(), Qt::ISODate) < from)
            continue;
        if (!search.isEmpty()) {
            const QString haystack = order.value("order_number"_L1).toString() + u' ' +
                                     order.value("customer_name_snapshot"_L1).toString() + u' ' +
                                     order.value("customer_phone_snapshot"_L1).toString();
            if (!containsFolded(haystack, search)) // case and accents aside, as the service searches
                continue;
        }
        kept.append(order);
    }
    const QString field = request.queryValue(u"sort"_s).isEmpty() ? u"created_at"_s : request.queryValue(u"sort"_s);
    const bool ascending = request.queryValue(u"dir"_s) == "asc"_L1;
    // Ties keep their order in the book. Descending asks for Greater instead of negating Less,
    // because the sort needs a strict comparison that is false for equal values in both
    // directions.
    std::stable_sort(kept.begin(), kept.end(), [&](const QJsonObject& a, const QJsonObject& b) {
        const auto order = QVariant::compare(sortValue(a, field), sortValue(b, field));
        return ascending ? order == QPartialOrdering::Less : order == QPartialOrdering::Greater;
    });

    // A missing or unreadable number reads as 0, so the page falls back to 1 and the limit to 1.
    const int page = std::max(request.queryValue(u"page"_s).toInt(), 1);
    const int limit = std::clamp(request.queryValue(u"limit"_s).toInt(), 1, 100);
    QJsonArray slice;
    // Page 2 with a limit of 20 covers the indices 20 to 39. The product is computed in qsizetype,
    // wider than int on 64-bit builds, and a page past the end comes back empty.
    for (qsizetype i = qsizetype(page - 1) * limit; i < kept.size() && i < qsizetype(page) * limit; ++i)
        slice.append(kept.at(i));
    // The total counts the matches before paging, so a client can work out how many pages there
    // are.
    return FakeReply::json(compact({{u"orders"_s, slice}, {u"total"_s, int(kept.size())}}));
}

FakeReply notFound()
{
    return FakeReply::json(404, R"({"message":"Không tìm thấy đơn hàng"})");
}

} // namespace

// Fills the book before registering any route, and hands the book back so that other demo routes
// can write into it.
std::shared_ptr<DemoOrderBook> DemoOrders::install(FakeService& service)
{
    auto store = std::make_shared<Store>();
    // One reference time for all orders keeps their gaps exactly 16 hours; the last one, n = 59,
    // is 944 hours older than the first, a little over 39 days.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int n = 0; n < ownOrderCount; ++n)
        store->orders[ownWorkspace].append(orderJson(n, now));
    // The first order's QR picture is served here too: the try-out never reaches out to the internet.
    QJsonObject first = store->orders[ownWorkspace].first();
    // JSON objects are values, so both copies have to be written back, the QR into the order and
    // the order into the list; otherwise the edit would be lost.
    QJsonObject firstQR = first.value("payment_qr"_L1).toObject();
    firstQR.insert(u"url"_s, DemoPaymentQR::imageUrl(service, first.value("id"_L1).toString()));
    first.insert(u"payment_qr"_s, firstQR);
    store->orders[ownWorkspace].first() = first;
    // A minute into the run the newest unpaid order is paid, so that automatic printing has something to print.
    QTimer::singleShot(std::chrono::minutes(1), &service, [store] {
        // Takes the first match in list order. If nothing has changed by then, that is "ord-1",
        // which starts as pending. The service is the timer's context object, so the timer does
        // not fire once the service is destroyed.
        for (QJsonObject& order : store->orders[ownWorkspace]) {
            const QString status = order.value("status"_L1).toString();
            if (order.contains("paid_at"_L1) || status == "cancelled"_L1)
                continue;
            order.insert(u"status"_s, u"paid"_s);
            order.insert(u"paid_at"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
            return;
        }
    });
    // Gives the payment QR routes access to single orders without showing them the book. An empty
    // edit function makes the call a plain lookup; otherwise the stored order is changed first and
    // the copy returned already has the change.
    DemoPaymentQR::install(service, [store](const QString& workspace, const QString& id,
                                            const std::function<void(QJsonObject&)>& edit) -> std::optional<QJsonObject> {
        for (QJsonObject& order : store->orders[workspace]) {
            if (order.value("id"_L1).toString() != id)
                continue;
            if (edit)
                edit(order);
            return order;
        }
        return std::nullopt;
    });

    // Any workspace other than the team one gets the own list, also one with an unknown id.
    service.onRequest("GET", u"/api/order-statuses"_s, [](const RecordedRequest& request) {
        const QJsonArray list = request.workspaceId() == teamWorkspace ? teamStatuses() : ownStatuses();
        return FakeReply::json(QJsonDocument(list).toJson(QJsonDocument::Compact));
    });
    service.onRequest("GET", u"/api/orders"_s, [store](const RecordedRequest& request) {
        return listOrders(*store, request);
    });
    service.onRequest("GET", u"/api/orders/*"_s, [store](const RecordedRequest& request) {
        for (const QJsonObject& order : store->orders.value(request.workspaceId())) {
            if (order.value("id"_L1).toString() == orderIdOf(request))
                return FakeReply::json(compact(order));
        }
        return notFound();
    });
    service.onRequest("PATCH", u"/api/orders/*/status"_s, [store](const RecordedRequest& request) {
        const QString status = request.jsonBody().value("status"_L1).toString();
        if (status.isEmpty())
            return FakeReply::json(400, R"({"message":"Thiếu trạng thái"})");
        // Iterates by reference on the book's own list, so the change is kept for later requests;
        // the key is stored as sent.
        for (QJsonObject& order : store->orders[request.workspaceId()]) {
            if (order.value("id"_L1).toString() != orderIdOf(request))
                continue;
            order.insert(u"status"_s, status);
            // Stamped once: setting "paid" again keeps the first time, and moving on to another
            // status leaves the time in place, so the timer above still counts the order as paid.
            if (status == "paid"_L1 && !order.contains("paid_at"_L1))
                order.insert(u"paid_at"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
            return FakeReply::json(compact(order));
        }
        return notFound();
    });
    return store;
}

} // namespace marovelle::fakes
