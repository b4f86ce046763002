/*
 * Answers the channel, item, tax code and invoice routes from a catalogue serialised once and a
 * map of the invoices made so far. The routes below a channel check ownChannel first and answer
 * noChannel's 404 unless both the workspace header and the channel id match. The POST handler
 * holds the map through a shared_ptr, so the invoices live on after install returns, for as long
 * as the handler does.
 */
#include "demoinvoices.h"

#include "fakes/fakeservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

const QString channelId = u"misa-tbl"_s;

QByteArray compact(const QJsonValue& value)
{
    // QJsonDocument is built from an array or an object, so the kind is chosen here. Any other
    // value, such as a string, would come out as an empty object.
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// Cakes and pastries at 8 %, drinks and services at 10 %, in four sizes each: twenty kinds, eighty items.
QJsonArray catalogue()
{
    struct Kind {
        const char* code;
        QString name;
        QString unit;
        double price;
        double vat;
    };
    const QList<Kind> kinds{
        {"BM", u"Bánh mì thịt nướng"_s, u"ổ"_s, 25000, 8},       {"BL", u"Bánh bông lan trứng muối"_s, u"hộp"_s, 45000, 8},
        {"SK", u"Bánh su kem"_s, u"cái"_s, 12000, 8},             {"BK", u"Bánh kem dâu"_s, u"cái"_s, 320000, 8},
        {"TR", u"Bánh tiramisu"_s, u"phần"_s, 55000, 8},          {"CR", u"Bánh sừng bò bơ Pháp"_s, u"cái"_s, 28000, 8},
        {"PD", u"Bánh pía đậu xanh sầu riêng"_s, u"cái"_s, 30000, 8}, {"BD", u"Bánh đậu xanh Hải Dương"_s, u"hộp"_s, 60000, 8},
        {"BC", u"Bánh chuối nướng"_s, u"phần"_s, 35000, 8},       {"BT", u"Bánh tart trứng"_s, u"cái"_s, 18000, 8},
        {"CF", u"Cà phê sữa đá"_s, u"ly"_s, 29000, 10},           {"TD", u"Trà đào cam sả"_s, u"ly"_s, 39000, 10},
        {"TS", u"Trà sữa trân châu đường đen"_s, u"ly"_s, 42000, 10}, {"NC", u"Nước cam ép"_s, u"ly"_s, 35000, 10},
        {"SC", u"Sô-cô-la nóng"_s, u"ly"_s, 45000, 10},           {"MT", u"Matcha đá xay"_s, u"ly"_s, 49000, 10},
        {"GH", u"Giao hàng nội thành"_s, u"chuyến"_s, 20000, 10}, {"GQ", u"Gói quà sinh nhật"_s, u"bộ"_s, 25000, 10},
        {"TN", u"Thiệp chúc mừng"_s, u"tấm"_s, 10000, 10},        {"NE", u"Nến sinh nhật số"_s, u"cây"_s, 8000, 10},
    };
    // The second number multiplies the base price. Twenty kinds in four sizes give the 80 of the
    // header's itemCount, a separate constant that must change along with either list.
    const QList<QPair<QString, double>> sizes{{u"nhỏ"_s, 1}, {u"vừa"_s, 1.3}, {u"lớn"_s, 1.7}, {u"hộp quà"_s, 2.5}};
    QJsonArray items;
    for (const Kind& kind : kinds) {
        for (qsizetype s = 0; s < sizes.size(); ++s) {
            // The size's position becomes the code's suffix: BM in the second size is BM-02, with
            // the id item-bm-02. Prices are rounded to whole thousands, so 12000 at 1.3 is 15600
            // and becomes 16000. The group follows from the rate alone: a new kind with any rate
            // but 8 lands among drinks and services.
            const QString code = QString::fromLatin1(kind.code) + u"-0"_s + QString::number(s + 1);
            QJsonObject item{{u"id"_s, u"item-"_s + code.toLower()},
                             {u"code"_s, code},
                             {u"name"_s, kind.name + u" ("_s + sizes[s].first + u')'},
                             {u"unit"_s, kind.unit},
                             {u"price"_s, std::round(kind.price * sizes[s].second / 1000) * 1000},
                             {u"vat_rate"_s, kind.vat},
                             {u"group"_s, kind.vat == 8 ? u"Bánh"_s : u"Đồ uống và dịch vụ"_s}};
            items.append(item);
        }
    }
    return items;
}

FakeReply lookup(const RecordedRequest& request)
{
    // The two known companies differ in form on purpose of variety: status_code is a string in one
    // and a number in the other, and only the first has an email, so a reader must cope with both.
    // An unknown code is an ordinary reply with found false, not an error like a wrong channel.
    const QString code = request.queryValue(u"tax_code"_s);
    if (code == "0312345678"_L1) {
        return FakeReply::json(compact(QJsonObject{{u"found"_s, true},
                                                   {u"name"_s, u"Công ty TNHH Bánh Ngọt Sài Gòn"_s},
                                                   {u"address"_s, u"12 Nguyễn Huệ, Quận 1, TP. Hồ Chí Minh"_s},
                                                   {u"email"_s, u"ketoan@banhngotsg.vn"_s},
                                                   {u"status_code"_s, u"00"_s},
                                                   {u"active_status"_s, u"Đang hoạt động"_s}}));
    }
    if (code == "0109876543"_L1) {
        return FakeReply::json(compact(QJsonObject{{u"found"_s, true},
                                                   {u"name"_s, u"Công ty Cổ phần Thực phẩm Hồ Tây"_s},
                                                   {u"address"_s, u"45 Thụy Khuê, Tây Hồ, Hà Nội"_s},
                                                   {u"status_code"_s, 3},
                                                   {u"active_status"_s, u"Ngừng hoạt động"_s}}));
    }
    return FakeReply::json(R"({"found":false})");
}

struct Invoices {
    QMap<QString, QJsonObject> byRequestId; // the invoice made for each request id
};

FakeReply createInvoice(Invoices& store, const RecordedRequest& request)
{
    const QJsonObject body = request.jsonBody();
    const QString requestId = body.value("request_id"_L1).toString();
    // Checked before the repeat below, so even a known request id gets the 400 when it comes
    // without lines.
    if (requestId.isEmpty() || body.value("lines"_L1).toArray().isEmpty())
        return FakeReply::json(400, R"({"message":"Hóa đơn thiếu thông tin"})");
    // A repeat is recognised by its id alone: the first invoice comes back unchanged even if the
    // lines now differ, and nothing is computed or counted again.
    if (const auto made = store.byRequestId.constFind(requestId); made != store.byRequestId.cend())
        return FakeReply::json(compact(QJsonObject{{u"duplicate"_s, true}, {u"invoice"_s, *made}}));

    double sale = 0;
    double vat = 0;
    for (const QJsonValue& line : body.value("lines"_L1).toArray()) {
        // Each line is rounded to a whole amount, then its VAT is cut down to a whole number
        // before summing. Three at 12345 and 8 % make 37035 with VAT 2962.8, kept as 2962; two
        // such lines give 5924, where taxing their sum would give 5925. A missing rate counts as
        // 0.
        const double amount = std::round(line["quantity"_L1].toDouble() * line["unit_price"_L1].toDouble());
        sale += amount;
        vat += std::trunc(line["vat_rate"_L1].toDouble() * amount / 100);
    }
    // The count serves as the number because entries are never removed: the first invoice is inv-1
    // with TBL-HD-1001. Removing one would let a later invoice reuse a number.
    const int number = int(store.byRequestId.size()) + 1;
    const QJsonObject invoice{{u"id"_s, u"inv-"_s + QString::number(number)},
                              {u"status"_s, u"draft"_s},
                              {u"misa_ref_id"_s, u"TBL-HD-"_s + QString::number(1000 + number)},
                              {u"totals"_s, QJsonObject{{u"sale"_s, sale}, {u"vat"_s, vat}, {u"total"_s, sale + vat}}}};
    store.byRequestId.insert(requestId, invoice);
    return FakeReply::json(compact(QJsonObject{{u"duplicate"_s, false}, {u"invoice"_s, invoice}}));
}

bool ownChannel(const RecordedRequest& request)
{
    // Splitting /api/misa/misa-tbl/items at the slashes leaves an empty piece first, so the
    // channel id is at index 3. value() gives an empty piece for a shorter path, which then fails
    // the comparison.
    return request.header("X-Workspace-Id") == "ws-own" && request.path.split('/').value(3) == channelId.toUtf8();
}

FakeReply noChannel()
{
    return FakeReply::json(404, R"({"message":"Không tìm thấy kênh MISA"})");
}

} // namespace

void DemoInvoices::install(FakeService& service)
{
    const auto store = std::make_shared<Invoices>();
    const QByteArray items = compact(QJsonObject{{u"items"_s, catalogue()}});
    // Only the own workspace has connected MISA.
    service.onRequest("GET", u"/api/misa/channels"_s, [](const RecordedRequest& request) {
        // A workspace without the channel gets an empty list here, while the routes below a
        // channel answer it with 404.
        if (request.header("X-Workspace-Id") != "ws-own")
            return FakeReply::json("[]");
        return FakeReply::json(compact(QJsonArray{QJsonObject{{u"id"_s, channelId}, {u"name"_s, u"MISA meInvoice"_s}}}));
    });
    service.onRequest("GET", u"/api/misa/*/items"_s, [items](const RecordedRequest& request) {
        return ownChannel(request) ? FakeReply::json(items) : noChannel();
    });
    service.onRequest("GET", u"/api/misa/*/customers/lookup"_s, [](const RecordedRequest& request) {
        return ownChannel(request) ? lookup(request) : noChannel();
    });
    service.onRequest("POST", u"/api/misa/*/invoices"_s, [store](const RecordedRequest& request) {
        return ownChannel(request) ? createInvoice(*store, request) : noChannel();
    });
}

} // namespace marovelle::fakes
