// The MISA channels and catalogue, the payment QR accounts and orders, and the chat messages the two tool
// sheets send, on the session harness's fake service.

#include "sessionharness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

using namespace Qt::StringLiterals;
using marovelle::fakes::FakeReply;
using marovelle::fakes::RecordedRequest;

namespace {

QByteArray compact(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// Serves the given number of channels, with ids from misa-1 up, and a catalogue of three fixed
// items plus extraItems generated ones. Zero channels gives an empty list, for the state with
// nothing connected.
void SessionHarness::serveMisa(int channels, int extraItems)
{
    QJsonArray channelList;
    for (int i = 1; i <= channels; ++i)
        channelList.append(QJsonObject{{u"id"_s, u"misa-%1"_s.arg(i)}, {u"name"_s, u"MISA kênh %1"_s.arg(i)}});
    m_service.on("GET", u"/api/misa/channels"_s, FakeReply::json(compact(channelList)));

    const auto item = [](const QString& id, const QString& code, const QString& name, double price, double vat) {
        return QJsonObject{{u"id"_s, id}, {u"code"_s, code}, {u"name"_s, name}, {u"unit"_s, u"cái"_s},
                           {u"price"_s, price}, {u"vat_rate"_s, vat}};
    };
    // The prices and rates differ on purpose of rounding: 8% of 125 is exactly 10, while 10% of
    // 995 is 99.5, and 8.5 is a rate that isn't whole.
    QJsonArray items{item(u"i-kem"_s, u"BK01"_s, u"Bánh kem dâu"_s, 125, 8),
                     item(u"i-tra"_s, u"TD01"_s, u"Trà đào cam sả"_s, 995, 10),
                     item(u"i-mi"_s, u"BM02"_s, u"Bánh mì thịt nướng"_s, 25000, 8.5)};
    for (int i = 1; i <= extraItems; ++i)
        items.append(item(u"i-quy-%1"_s.arg(i), u"BQ-%1"_s.arg(i), u"Bánh quy bơ số %1"_s.arg(i), 10000, 8));
    // The wildcard stands for the channel id, so each channel answers with the same catalogue.
    m_service.on("GET", u"/api/misa/*/items"_s, FakeReply::json(compact(QJsonObject{{u"items"_s, items}})));
    m_service.on("GET", u"/api/misa/*/customers/lookup"_s, FakeReply::json(R"({"found":false})"));
    // The reply is fixed whatever the request holds. Its totals fit three of BK01: 3 × 125 = 375,
    // 8% VAT on that is 30, together 405. A test that invoices something else still gets these
    // figures back.
    m_service.on("POST", u"/api/misa/*/invoices"_s,
                 FakeReply::json(R"({"duplicate":false,"invoice":{"id":"inv-1","misa_ref_id":"REF-1001",)"
                                 R"("totals":{"sale":375,"vat":30,"total":405}}})"));
    m_service.on("GET", u"/api/customers/*"_s, FakeReply::json(404, R"({"message":"Không tìm thấy khách hàng"})"));
}

// Serves banks, saved accounts, orders and QR generation. Accounts change as the test deletes them
// or picks a default; the orders and banks stay as written here.
void SessionHarness::servePaymentQR(const QString& pictureUrl)
{
    const QJsonArray banks{
        QJsonObject{{u"bin"_s, u"970436"_s}, {u"short"_s, u"Vietcombank"_s}, {u"name"_s, u"Ngân hàng TMCP Ngoại thương"_s}},
        QJsonObject{{u"bin"_s, u"970407"_s}, {u"short"_s, u"Techcombank"_s}, {u"name"_s, u"Ngân hàng TMCP Kỹ thương"_s}}};
    m_service.on("GET", u"/api/payment-qr/banks"_s, FakeReply::json(compact(banks)));

    // Shared by the three account handlers below, which outlive this call. A DELETE or PATCH
    // changes this one array, so the next GET shows the result.
    auto accounts = std::make_shared<QJsonArray>(QJsonArray{
        QJsonObject{{u"id"_s, u"acc-1"_s}, {u"bank_bin"_s, u"970436"_s}, {u"bank_name"_s, u"Vietcombank"_s},
                    {u"account_no"_s, u"0071000123456"_s}, {u"account_name"_s, u"NGUYEN THI LAN"_s},
                    {u"label"_s, u"Quầy chính"_s}, {u"is_default"_s, true}},
        QJsonObject{{u"id"_s, u"acc-2"_s}, {u"bank_bin"_s, u"970407"_s}, {u"bank_name"_s, u"Techcombank"_s},
                    {u"account_no"_s, u"19033344455"_s}, {u"is_default"_s, false}}});
    m_service.onRequest("GET", u"/api/payment-qr/accounts"_s,
                        [accounts](const RecordedRequest&) { return FakeReply::json(compact(*accounts)); });
    m_service.onRequest("DELETE", u"/api/payment-qr/accounts/*"_s, [accounts](const RecordedRequest& request) {
        // The path starts with a slash, so the first piece of the split is empty:
        // "/api/payment-qr/accounts/acc-1" gives "", "api", "payment-qr", "accounts", "acc-1", and
        // the id is at index 4. An id that isn't in the list removes nothing and still gets a
        // success reply.
        const QString id = QString::fromUtf8(request.path.split('/').value(4));
        for (qsizetype i = 0; i < accounts->size(); ++i) {
            if (accounts->at(i)["id"_L1].toString() == id)
                accounts->removeAt(i);
        }
        return FakeReply::json("{}");
    });
    m_service.onRequest("PATCH", u"/api/payment-qr/accounts/*/default"_s, [accounts](const RecordedRequest& request) {
        const QString id = QString::fromUtf8(request.path.split('/').value(4));
        for (qsizetype i = 0; i < accounts->size(); ++i) {
            // toObject gives a copy, so the changed account has to be written back with replace.
            QJsonObject account = accounts->at(i).toObject();
            // Sets the flag on every account, not just the chosen one, which clears the previous
            // default in the same pass. An unknown id leaves no default.
            account.insert(u"is_default"_s, account["id"_L1].toString() == id);
            accounts->replace(i, account);
        }
        return FakeReply::json("{}");
    });

    const auto order = [](const char* id, const char* number, const char* status, double total, const char* customer,
                          const QString& name, const char* code) {
        QJsonObject o{{u"id"_s, QString::fromLatin1(id)},          {u"order_number"_s, QString::fromLatin1(number)},
                      {u"status"_s, QString::fromLatin1(status)},  {u"total"_s, total},
                      {u"customer_id"_s, QString::fromLatin1(customer)}, {u"customer_name_snapshot"_s, name},
                      {u"created_at"_s, u"2026-03-01T08:00:00Z"_s}, {u"line_items"_s, QJsonArray{}}};
        // An empty code leaves payment_code out of the object altogether, as for o-2, so a screen
        // can be tested with an order that has none.
        if (*code)
            o.insert(u"payment_code"_s, QString::fromLatin1(code));
        return o;
    };
    // Three orders of cus-1, one per status, with one order of cus-2 that must drop out when the
    // list is filtered by customer.
    const QJsonArray orders{order("o-1", "DH0001", "pending", 150000, "cus-1", u"Trần Thị Hoa"_s, "MV10001"),
                            order("o-2", "DH0002", "confirmed", 90000, "cus-1", u"Trần Thị Hoa"_s, ""),
                            order("o-3", "DH0003", "cancelled", 50000, "cus-1", u"Trần Thị Hoa"_s, "MV10003"),
                            order("o-4", "DH0004", "pending", 70000, "cus-2", u"Lê Văn Nam"_s, "MV10004")};
    m_service.onRequest("GET", u"/api/orders"_s, [orders](const RecordedRequest& request) {
        // Optional so that a missing customer_id, which returns all four orders, differs from an
        // empty one, which matches none. For cus-1 three orders are kept and total is 3, counted
        // after the filter.
        std::optional<QString> customer;
        for (const auto& [name, value] : request.query) {
            if (name == "customer_id"_L1)
                customer = value;
        }
        QJsonArray kept;
        for (const QJsonValue& o : orders) {
            if (!customer || o["customer_id"_L1].toString() == *customer)
                kept.append(o);
        }
        return FakeReply::json(compact(QJsonObject{{u"orders"_s, kept}, {u"total"_s, kept.size()}}));
    });

    m_service.onRequest("POST", u"/api/payment-qr/generate"_s, [pictureUrl](const RecordedRequest& request) {
        // One flat object: the QR's fields at the top level (a saved account would sit beside them).
        const QJsonObject body = request.jsonBody();
        // Echoes the amount, content and account number of the request, so a test can see its own
        // input come back, and falls back to 240000, "MV10001" and the first account's number. The
        // bank and holder names don't follow the account number: asking with acc-2's number still
        // answers Vietcombank.
        const QJsonObject reply{{u"url"_s, pictureUrl},
                                {u"amount"_s, body.contains("amount"_L1) ? body["amount"_L1].toDouble() : 240000},
                                {u"content"_s, body["content"_L1].toString(u"MV10001"_s)},
                                {u"bank_name"_s, u"Vietcombank"_s},
                                {u"account_no"_s, body["account_no"_L1].toString(u"0071000123456"_s)},
                                {u"account_name"_s, u"NGUYEN THI LAN"_s}};
        return FakeReply::json(compact(reply));
    });
    // Sending the QR to a chat succeeds unless a test sets up failing text.
    serveMessageSends(200);
}

// textStatus applies to messages of type "text" alone. Other types are answered with success even
// when it is 500, so a test can let the picture through and fail the text that goes with it.
void SessionHarness::serveMessageSends(int textStatus)
{
    m_service.onRequest("POST", u"/api/conversations/*/messages"_s, [textStatus](const RecordedRequest& request) {
        const QJsonObject body = request.jsonBody();
        if (body["message_type"_L1].toString() == "text"_L1 && textStatus != 200)
            return FakeReply::json(textStatus, R"({"message":"Máy chủ bận"})");
        // Content and type come from the request; the id is the same for every message sent.
        const QJsonObject message{{u"id"_s, u"m-sent"_s},
                                  {u"content"_s, body["content"_L1]},
                                  {u"message_type"_s, body["message_type"_L1]},
                                  {u"sender_type"_s, u"agent"_s},
                                  {u"created_at"_s, u"2026-03-01T08:00:00Z"_s}};
        return FakeReply::json(compact(message));
    });
}

// The raw bodies the service received, for checking exactly what a screen sent.
QStringList SessionHarness::bodies(const QString& method, const QString& path) const
{
    QStringList out;
    for (const auto& request : m_service.requestsTo(method.toLatin1(), path))
        out.append(QString::fromUtf8(request.body));
    return out;
}
