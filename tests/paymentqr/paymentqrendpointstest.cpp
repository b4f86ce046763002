// The payment QR endpoints at the fake service: each request's method, path, query, body and time limit,
// the strict and lenient records, and the payable orders' filter.

#include "api/apitestfixture.h"
#include "fakes/reportcapture.h"
#include "paymentqr/apipaymentqrservice.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::testing::await;

namespace {

// The inside of a JSON object without its braces, so a test can close it at once or append further
// fields such as saved_account first.
constexpr auto qrFields = R"("url":"http://127.0.0.1/qr.png","amount":150000,"content":"Thanh toan DH1",)"
                          R"("bank_name":"Vietcombank","account_no":"0123")";

class PaymentQREndpoints : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        client->setWorkspace(u"ws-own"_s);
        // The time limit is not part of what the fake service receives, so the outgoing request is
        // caught on the client's side as well.
        client->setRequestObserver([this](const HttpRequest& request) { sent.append(request); });
        adapter = std::make_unique<APIPaymentQRService>(*client);
    }

    std::unique_ptr<APIPaymentQRService> adapter;
    QList<HttpRequest> sent;
};

// Every route is registered before the table runs, with the smallest reply its decoder accepts, so
// a failing case points at the request and not at the answer.
TEST_F(PaymentQREndpoints, EachRequestAsTheServiceReadsIt)
{
    service.on("GET", u"/api/payment-qr/banks"_s, FakeReply::json("[]"));
    service.on("GET", u"/api/payment-qr/accounts"_s, FakeReply::json("[]"));
    service.on("PATCH", u"/api/payment-qr/accounts/*/default"_s, FakeReply::empty(204));
    service.on("DELETE", u"/api/payment-qr/accounts/*"_s, FakeReply::json(R"({"ok":true})"));
    service.on("POST", u"/api/payment-qr/generate"_s, FakeReply::json(QByteArray("{") + qrFields + "}"));
    service.on("GET", u"/api/orders"_s, FakeReply::json(R"({"orders":[]})"));
    service.on("POST", u"/api/conversations/*/messages"_s,
               FakeReply::json(R"({"id":"m1","conversation_id":"c1","content":"x","sender_type":"agent",)"
                               R"("created_at":"2024-05-10T03:30:00Z"})"));
    GenerateQRRequest twoKeys;
    twoKeys.accountId = u"acc-1"_s;
    twoKeys.amount = 150000;
    // Optional fields that are set but hold false, an empty string or an empty list. They must
    // still appear in the body, unlike fields left unset, which are omitted.
    GenerateQRRequest presentButEmpty;
    presentButEmpty.save = false;
    presentButEmpty.content = u""_s;
    presentButEmpty.orderIds = QList<QString>{};
    const struct {
        const char* name;
        std::function<void()> call;
        QByteArray method;
        QByteArray path;
        QByteArray rawQuery;
        std::optional<QByteArray> body; // compared as JSON; none: no body at all
        double timeout;
    } cases[] = {
        {"banks", [&] { await(adapter->banks()); }, "GET", "/api/payment-qr/banks", "", {}, 20},
        {"accounts", [&] { await(adapter->bankAccounts()); }, "GET", "/api/payment-qr/accounts", "", {}, 20},
        {"default: {} with its type, the id one segment", [&] { await(adapter->setDefaultBankAccount(u"a/1"_s)); },
         "PATCH", "/api/payment-qr/accounts/a%2F1/default", "", QByteArray("{}"), 20},
        {"delete without a body", [&] { await(adapter->deleteBankAccount(u"a1"_s)); }, "DELETE",
         "/api/payment-qr/accounts/a1", "", {}, 20},
        {"generate: only account_id and amount", [&] { await(adapter->generateQR(twoKeys)); }, "POST",
         "/api/payment-qr/generate", "", QByteArray(R"({"account_id":"acc-1","amount":150000})"), 45},
        {"generate: false, \"\" and [] are present", [&] { await(adapter->generateQR(presentButEmpty)); }, "POST",
         "/api/payment-qr/generate", "", QByteArray(R"({"save":false,"content":"","order_ids":[]})"), 45},
        {"generate: nothing set", [&] { await(adapter->generateQR({})); }, "POST", "/api/payment-qr/generate", "",
         QByteArray("{}"), 45},
        {"payable orders of everyone: limit alone", [&] { await(adapter->payableOrders(std::nullopt)); }, "GET",
         "/api/orders", "limit=50", {}, 30},
        {"payable orders with an empty customer id", [&] { await(adapter->payableOrders(u""_s)); }, "GET",
         "/api/orders", "limit=50&customer_id=", {}, 30},
        {"image message", [&] { await(adapter->sendMessage(u"c1"_s, u"u"_s, u"image"_s, u"u"_s)); }, "POST",
         "/api/conversations/c1/messages", "",
         QByteArray(R"({"content":"u","message_type":"image","media_url":"u"})"), 20},
    };
    // The wildcard routes accept several ids, so the exact path is compared here. The id "a/1"
    // must arrive as a%2F1: an unescaped slash would split it into two path segments.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a count of one proves that the call sent a single request.
        service.clearRequests();
        c.call();
        ASSERT_EQ(service.requests().size(), 1);
        const auto& request = service.requests()[0];
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.rawQuery, c.rawQuery);
        if (c.body) {
            // Parsed before comparing, so key order and spacing do not matter, while an extra or
            // missing key still fails.
            EXPECT_EQ(QJsonDocument::fromJson(request.body), QJsonDocument::fromJson(*c.body)) << request.body.constData();
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        } else {
            // Without a body there must be no content type either; the PATCH that sends {} takes
            // the other branch.
            EXPECT_TRUE(request.body.isEmpty());
            EXPECT_FALSE(request.hasHeader("Content-Type"));
        }
        // This list is not cleared between cases, but the call has just added its request, so the
        // last entry belongs to this case.
        EXPECT_EQ(sent.last().timeoutSeconds, c.timeout);
    }
}

// A missing or wrongly typed field falls back to a default, except the id: without a usable one
// the later calls could not address the account.
TEST_F(PaymentQREndpoints, AccountsAreLenientButNeedTheirId)
{
    service.on("GET", u"/api/payment-qr/accounts"_s,
               FakeReply::json(R"([{"id":"a"},)"
                               R"({"id":"b","bank_bin":"970436","bank_name":"","account_no":"0123","account_name":7,)"
                               R"("label":"Quầy","is_default":1},)"
                               R"({"id":"c","bank_name":"VCB","account_name":"LAN","label":"","is_default":true}])"));
    const auto accounts = await(adapter->bankAccounts());
    ASSERT_EQ(accounts.size(), 3);
    // A missing bank name becomes the general word, while the empty one of the next account stays
    // empty. The title keeps its separator even though there is no account number to follow it.
    EXPECT_EQ(accounts[0], (BankAccountInfo{u"a"_s, {}, u"Ngân hàng"_s, {}, {}, {}, false}));
    EXPECT_EQ(accounts[0].title(), u"Ngân hàng · "_s);
    EXPECT_EQ(accounts[0].subtitle(), QString());
    // The number 7 is not taken as a name, nor 1 as true: values of the wrong type are read as
    // absent and not converted.
    EXPECT_EQ(accounts[1], (BankAccountInfo{u"b"_s, u"970436"_s, u""_s, u"0123"_s, {}, u"Quầy"_s, false}));
    EXPECT_EQ(accounts[1].subtitle(), u"Quầy"_s);
    EXPECT_TRUE(accounts[2].isDefault);
    // The subtitle joins name and label with a dot and skips whichever is empty, so no stray
    // separator appears.
    EXPECT_EQ(accounts[2].subtitle(), u"LAN"_s);
    EXPECT_EQ((BankAccountInfo{u"d"_s, {}, {}, {}, u"LAN"_s, u"Quầy"_s, false}).subtitle(), u"LAN · Quầy"_s);

    // In turn: one entry without an id spoils the whole list, a numeric id is not accepted, an
    // object is not a list, and a bank lacks its short name.
    for (const QByteArray& body : {QByteArray(R"([{"id":"a"},{"bank_name":"x"}])"), QByteArray(R"([{"id":1}])"),
                                  QByteArray(R"({"id":"a"})"), QByteArray(R"([{"bin":"1","name":"A"}])")}) {
        SCOPED_TRACE(body.constData());
        service.on("GET", u"/api/payment-qr/accounts"_s, FakeReply::json(body));
        service.on("GET", u"/api/payment-qr/banks"_s, FakeReply::json(body));
        // Only the last body contains "bin", so it goes to banks() and the others to
        // bankAccounts(). The casts to void give both branches of the conditional one type.
        EXPECT_THROW(body.contains("bin") ? (void)await(adapter->banks()) : (void)await(adapter->bankAccounts()),
                     APIError);
    }
    service.on("GET", u"/api/payment-qr/banks"_s, FakeReply::json(R"([{"bin":"970436","short":"VCB","name":"Vietcombank"}])"));
    EXPECT_EQ(await(adapter->banks()).first().title(), u"VCB - Vietcombank"_s);
}

// The QR is what the customer needs, so an unusable saved_account reads as none instead of failing
// the generation. The QR's own fields stay strict, as the bodies at the end show.
TEST_F(PaymentQREndpoints, GenerationKeepsTheQRWhateverTheSavedAccount)
{
    const struct {
        const char* name;
        QByteArray rest; // after the QR's fields
        std::optional<QString> saved;
    } cases[] = {
        {"saved account", R"(,"saved_account":{"id":"acc-9","bank_name":"VCB"})", u"acc-9"_s},
        {"saved_account null", R"(,"saved_account":null)", {}},
        {"saved account without id", R"(,"saved_account":{"bank_name":"VCB"})", {}},
        {"none", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.on("POST", u"/api/payment-qr/generate"_s, FakeReply::json(QByteArray("{") + qrFields + c.rest + "}"));
        const GeneratedQR generated = await(adapter->generateQR({}));
        EXPECT_EQ(generated.qr.url, u"http://127.0.0.1/qr.png"_s);
        EXPECT_EQ(generated.savedAccount ? std::optional(generated.savedAccount->id) : std::nullopt, c.saved);
    }
    // First the address is missing, then the amount is a string; either one refuses the whole
    // reply.
    for (const QByteArray& body : {QByteArray(R"({"amount":1,"content":"","bank_name":"","account_no":""})"),
                                  QByteArray(R"({"url":"u","amount":"1","content":"","bank_name":"","account_no":""})")}) {
        service.on("POST", u"/api/payment-qr/generate"_s, FakeReply::json(body));
        EXPECT_THROW(await(adapter->generateQR({})), APIError);
    }
}

// The filter compares the status exactly: "Cancelled" with a capital and an order with no status
// both stay, so of five orders only o2 goes.
TEST_F(PaymentQREndpoints, PayableOrdersDropExactlyCancelled)
{
    service.on("GET", u"/api/orders"_s,
               FakeReply::json(R"({"orders":[{"id":"o1","status":"pending"},{"id":"o2","status":"cancelled"},)"
                               R"({"id":"o3","status":"paid"},{"id":"o4","status":"Cancelled"},{"id":"o5"}],"total":5})"));
    QStringList ids;
    for (const auto& order : await(adapter->payableOrders(u"cu-1"_s)))
        ids.append(order.id);
    EXPECT_EQ(ids, (QStringList{u"o1"_s, u"o3"_s, u"o4"_s, u"o5"_s}));
    EXPECT_EQ(service.requests().last().queryValue(u"customer_id"_s), u"cu-1"_s);

    // A reply without the orders key is an error and not an empty list, and one order with a
    // numeric id fails them all. An empty array, checked last, is a valid answer.
    for (const QByteArray& body : {QByteArray(R"({"total":0})"), QByteArray(R"({"orders":[{"id":"o1"},{"id":2}]})")}) {
        service.on("GET", u"/api/orders"_s, FakeReply::json(body));
        EXPECT_THROW(await(adapter->payableOrders(std::nullopt)), APIError);
    }
    service.on("GET", u"/api/orders"_s, FakeReply::json(R"({"orders":[]})"));
    EXPECT_TRUE(await(adapter->payableOrders(std::nullopt)).isEmpty());
}

} // namespace
