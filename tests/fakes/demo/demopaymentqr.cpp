/*
 * Answers the payment QR routes of the try-out: banks, saved accounts, QR codes for free amounts
 * or several orders, and a QR for one order. Account changes live in one shared object for the
 * run, while orders are reached solely through the callback given to install(). A reply holds just
 * a picture address made by imageUrl(); the picture is drawn when that address is fetched, from
 * its name alone, so nothing has to be stored between the two requests.
 */
#include "demopaymentqr.h"

#include "fakes/fakeservice.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

// Takes arrays and objects alike; a value that is neither comes out as an empty object.
QByteArray compact(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

QJsonArray banks()
{
    const auto bank = [](const char* bin, const char* shortName, const QString& name) {
        return QJsonObject{{u"bin"_s, QString::fromLatin1(bin)}, {u"short"_s, QString::fromLatin1(shortName)},
                           {u"name"_s, name}};
    };
    return {bank("970436", "Vietcombank", u"Ngân hàng TMCP Ngoại thương Việt Nam"_s),
            bank("970407", "Techcombank", u"Ngân hàng TMCP Kỹ thương Việt Nam"_s),
            bank("970418", "BIDV", u"Ngân hàng TMCP Đầu tư và Phát triển Việt Nam"_s),
            bank("970415", "VietinBank", u"Ngân hàng TMCP Công thương Việt Nam"_s),
            bank("970422", "MB", u"Ngân hàng TMCP Quân đội"_s),
            bank("970416", "ACB", u"Ngân hàng TMCP Á Châu"_s)};
}

// Doubles as the validity check for typed-in accounts: an unknown bin gives an empty name, which
// generate() refuses.
QString bankName(const QString& bin)
{
    for (const QJsonValue& bank : banks()) {
        if (bank["bin"_L1].toString() == bin)
            return bank["short"_L1].toString();
    }
    return {};
}

// A square of modules drawn from a hash of the content, with the three corner finders: it looks like a
// transfer QR on screen, and no scanner is meant to read it.
QByteArray qrPicture(const QString& name)
{
    // 29 modules a side is the size of a version 3 QR code. With four blank modules around it and
    // 8 pixels each, the picture is (29 + 8) * 8 = 296 pixels wide.
    constexpr int modules = 29;
    constexpr int scale = 8;
    QImage image((modules + 8) * scale, (modules + 8) * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bits;
    // 841 modules need as many bits and one SHA-256 gives 256, so this runs four times, for 1024
    // bits. The round number in the input makes the blocks differ, and the same name gives the
    // same bits each time.
    for (int round = 0; bits.size() * 8 < modules * modules; ++round)
        bits += QCryptographicHash::hash(name.toUtf8() + QByteArray::number(round), QCryptographicHash::Sha256);
    // Three answers: no value outside the 7 by 7 square, true for the outer ring and the 3 by 3
    // core, false for the light gap between them. The gap has to be a real false, or hash bits
    // would show through it.
    const auto finder = [](int x, int y, int left, int top) {
        const int dx = x - left;
        const int dy = y - top;
        if (dx < 0 || dy < 0 || dx > 6 || dy > 6)
            return std::optional<bool>();
        const bool ring = dx == 0 || dy == 0 || dx == 6 || dy == 6;
        const bool core = dx >= 2 && dx <= 4 && dy >= 2 && dy <= 4;
        return std::optional<bool>(ring || core);
    };
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Top left, then top right, then bottom left. The squares do not overlap, so the order
            // of the tests does not matter.
            std::optional<bool> dark = finder(x, y, 0, 0);
            if (!dark)
                dark = finder(x, y, modules - 7, 0);
            if (!dark)
                dark = finder(x, y, 0, modules - 7);
            // Row by row, lowest bit of each byte first: x = 3, y = 1 is bit 32, the lowest bit of
            // byte 4.
            const int bit = y * modules + x;
            const bool on = dark ? *dark : (bits.at(bit / 8) >> (bit % 8)) & 1;
            if (!on)
                continue;
            // Only dark modules are painted, since the image starts out white. The offset of four
            // modules is the margin, so module (0, 0) covers the pixels 32 to 39 both ways.
            for (int py = 0; py < scale; ++py) {
                for (int px = 0; px < scale; ++px)
                    image.setPixel((x + 4) * scale + px, (y + 4) * scale + py, qRgb(0, 0, 0));
            }
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The saved accounts of the run, shared by the handlers. The default and delete routes find an
// entry by its id, so ids must stay unique.
struct Accounts {
    QJsonArray list{QJsonObject{{u"id"_s, u"acc-vcb"_s},
                                {u"bank_bin"_s, u"970436"_s},
                                {u"bank_name"_s, u"Vietcombank"_s},
                                {u"account_no"_s, u"0071000123456"_s},
                                {u"account_name"_s, u"NGUYEN THI LAN"_s},
                                {u"label"_s, u"Tài khoản chính"_s},
                                {u"is_default"_s, true}},
                    QJsonObject{{u"id"_s, u"acc-mb"_s},
                                {u"bank_bin"_s, u"970422"_s},
                                {u"bank_name"_s, u"MB"_s},
                                {u"account_no"_s, u"0901234567"_s},
                                {u"account_name"_s, u"NGUYEN THI LAN"_s},
                                {u"is_default"_s, false}}};
    int made = 0; // accounts saved and QR codes drawn in this run, for fresh ids
};

// Counts from the end, with 0 for the last part: for "/api/payment-qr/accounts/acc-mb/default", 1
// gives "acc-mb". A position outside the path gives an empty string.
QString lastSegment(const RecordedRequest& request, int fromEnd)
{
    const QList<QByteArray> parts = request.path.split('/');
    return QUrl::fromPercentEncoding(parts.value(parts.size() - 1 - fromEnd));
}

// A request without the header does not match, so it counts as another workspace.
bool ownWorkspace(const RecordedRequest& request)
{
    return request.header("X-Workspace-Id") == "ws-own";
}

// Settles the account, then the amount and the text, and refuses at the first problem. The account
// list is changed at the very end, so a refused request saves nothing.
FakeReply generate(const FakeService& service, Accounts& accounts, const DemoPaymentQR::OrderAccess& orders,
                   const RecordedRequest& request)
{
    const QJsonObject body = request.jsonBody();
    QJsonObject account;
    // The mere presence of account_id decides: with it the typed-in fields are ignored, and an
    // unknown id is refused instead of falling back to them.
    if (body.contains("account_id"_L1)) {
        for (const QJsonValue& saved : std::as_const(accounts.list)) {
            if (saved["id"_L1] == body["account_id"_L1])
                account = saved.toObject();
        }
        if (account.isEmpty())
            return FakeReply::json(404, R"({"message":"Không tìm thấy tài khoản"})");
    } else {
        const QString bank = bankName(body["bank_bin"_L1].toString());
        if (bank.isEmpty() || body["account_no"_L1].toString().trimmed().isEmpty())
            return FakeReply::json(400, R"({"message":"Ngân hàng hoặc số tài khoản không hợp lệ"})");
        // The counter moves even if the account is not saved, and again for the picture below: a
        // first request with a typed-in account uses "acc-new-1" and "gen-2". A new account is
        // never the default, so saving it leaves the current default alone.
        account = QJsonObject{{u"id"_s, u"acc-new-"_s + QString::number(++accounts.made)},
                              {u"bank_bin"_s, body["bank_bin"_L1]},
                              {u"bank_name"_s, bank},
                              {u"account_no"_s, body["account_no"_L1].toString().trimmed()},
                              {u"account_name"_s, body["account_name"_L1]},
                              {u"is_default"_s, false}};
    }

    // A free amount and the order totals add up. "ord-1" and "ord-4" as first generated, 15000 and
    // 172000, give 187000 without a free amount, and the default text "Thanh toan TBL48213
    // TBL48234".
    double amount = body["amount"_L1].toDouble();
    QStringList numbers;
    for (const QJsonValue& id : body["order_ids"_L1].toArray()) {
        // The empty edit function makes this a lookup. A single unknown order refuses the whole
        // request.
        const auto order = orders(u"ws-own"_s, id.toString(), {});
        if (!order)
            return FakeReply::json(404, R"({"message":"Không tìm thấy đơn hàng"})");
        amount += (*order)["total"_L1].toDouble();
        numbers.append((*order)["payment_code"_L1].toString());
    }
    // Also catches a request with neither orders nor an amount, whose sum stays 0.
    if (amount <= 0)
        return FakeReply::json(400, R"({"message":"Số tiền phải lớn hơn 0"})");
    // A given content is taken as it is, even when empty. Without orders, trimming removes the
    // space left after the default text.
    const QString content = body.contains("content"_L1) ? body["content"_L1].toString()
                                                         : (u"Thanh toan "_s + numbers.join(u' ')).trimmed();

    QJsonObject reply{{u"url"_s, DemoPaymentQR::imageUrl(service, u"gen-"_s + QString::number(++accounts.made))},
                      {u"amount"_s, amount},
                      {u"content"_s, content},
                      {u"bank_name"_s, account["bank_name"_L1]},
                      {u"account_no"_s, account["account_no"_L1]},
                      {u"account_name"_s, account["account_name"_L1]}};
    // Only a typed-in account can be saved, since one chosen by id is in the list already. The
    // reply returns it with its new id, which later requests can send as account_id.
    if (!body.contains("account_id"_L1) && body["save"_L1].toBool()) {
        accounts.list.append(account);
        reply.insert(u"saved_account"_s, account);
    }
    return FakeReply::json(compact(reply));
}

} // namespace

// Must match the picture route at the end of install(). The name is put in unescaped; callers here
// pass order ids or "gen-" with a number.
QString DemoPaymentQR::imageUrl(const FakeService& service, const QString& name)
{
    return service.baseUrl().toString() + u"/demo/qr/"_s + name + u".png"_s;
}

// The handlers share the accounts through the pointer and hold their own copy of the order
// callback. Two of them capture the service by reference to build picture addresses, so they must
// not outlive it.
void DemoPaymentQR::install(FakeService& service, OrderAccess orders)
{
    const auto accounts = std::make_shared<Accounts>();
    // The bank list does not change, so it is serialised once and served as a fixed reply.
    const QByteArray bankList = compact(banks());

    service.on("GET", u"/api/payment-qr/banks"_s, FakeReply::json(bankList));
    service.onRequest("GET", u"/api/payment-qr/accounts"_s, [accounts](const RecordedRequest& request) {
        // Workspaces other than the own one see an empty list.
        return FakeReply::json(ownWorkspace(request) ? compact(accounts->list) : QByteArray("[]"));
    });
    service.onRequest("PATCH", u"/api/payment-qr/accounts/*/default"_s, [accounts](const RecordedRequest& request) {
        const QString id = lastSegment(request, 1);
        bool found = false;
        // One pass sets the flag on the chosen account and clears it on the others, so no two stay
        // default. Each entry is a copy and has to be put back with replace().
        for (qsizetype i = 0; i < accounts->list.size(); ++i) {
            QJsonObject account = accounts->list.at(i).toObject();
            found = found || account["id"_L1].toString() == id;
            account.insert(u"is_default"_s, account["id"_L1].toString() == id);
            accounts->list.replace(i, account);
        }
        return found ? FakeReply::empty(204) : FakeReply::json(404, R"({"message":"Không tìm thấy tài khoản"})");
    });
    service.onRequest("DELETE", u"/api/payment-qr/accounts/*"_s, [accounts](const RecordedRequest& request) {
        const QString id = lastSegment(request, 0);
        for (qsizetype i = 0; i < accounts->list.size(); ++i) {
            if (accounts->list.at(i)["id"_L1].toString() == id) {
                accounts->list.removeAt(i);
                // Leaves at once after the removal, which has shifted the remaining indices.
                return FakeReply::empty(204);
            }
        }
        return FakeReply::json(404, R"({"message":"Không tìm thấy tài khoản"})");
    });
    service.onRequest("POST", u"/api/payment-qr/generate"_s,
                      [&service, accounts, orders](const RecordedRequest& request) {
                          return generate(service, *accounts, orders, request);
                      });
    service.onRequest("POST", u"/api/orders/*/payment-qr"_s, [&service, orders](const RecordedRequest& request) {
        const QString id = lastSegment(request, 1);
        // The callback runs the edit before it returns, which is why the lambda may hold the local
        // id by reference. The QR is stored in the order itself, replacing an earlier one, so
        // later reads of the order show it. A missing workspace header becomes an empty id, under
        // which no order is found.
        const auto order = orders(QString::fromUtf8(request.header("X-Workspace-Id").value_or(QByteArray())), id,
                                  [&service, &id](QJsonObject& order) {
                                      order.insert(u"payment_qr"_s,
                                                   QJsonObject{{u"url"_s, DemoPaymentQR::imageUrl(service, id)},
                                                               {u"amount"_s, order["total"_L1]},
                                                               {u"content"_s, order["payment_code"_L1]},
                                                               {u"bank_name"_s, u"Vietcombank"_s},
                                                               {u"account_no"_s, u"0071000123456"_s},
                                                               {u"account_name"_s, u"NGUYEN THI LAN"_s}});
                                  });
        return order ? FakeReply::json(compact(*order))
                     : FakeReply::json(404, R"({"message":"Không tìm thấy đơn hàng"})");
    });
    // The pictures: any name draws its own pattern.
    service.onRequest("GET", u"/demo/qr/*"_s, [](const RecordedRequest& request) {
        // The last path part still has its ".png", so the pattern is drawn from "gen-2.png", not
        // "gen-2". No name is refused, even if no reply has ever mentioned it.
        FakeReply reply{200, qrPicture(lastSegment(request, 0)), {}, 0, FakeReply::Behaviour::Respond};
        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
        return reply;
    });
}

} // namespace marovelle::fakes
