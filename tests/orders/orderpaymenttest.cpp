// An order's payment QR: the request at the fake service (body, time limit, the single retry after a 401)
// and the payment section's model over an in-memory service.

#include "api/apitestfixture.h"
#include "fakes/callgate.h"
#include "fakes/reportcapture.h"
#include "orders/apiorderpaymentservice.h"
#include "orderdetail/orderpaymentviewmodel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::fakes::ReportCapture;
using marovelle::testing::await;

namespace {

// The id holds a slash so that the path check also covers escaping.
constexpr auto orderWithQR = R"({"id":"o/1","chat_conversation_id":"c1","payment_qr":{"url":"http://127.0.0.1/qr.png",)"
                             R"("amount":150000,"content":"DH1","bank_name":"VCB","account_no":"0123"}})";

// Adds a count of unauthorized callbacks to the observed requests, because a 401 that a retry
// mends must stay unnoticed by the rest of the app.
class OrderPaymentRequest : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        client->setRequestObserver([this](const HttpRequest& request) { sent.append(request); });
        client->onUnauthorized([this] { ++unauthorized; });
        adapter = std::make_unique<APIOrderPaymentService>(*client);
    }

    std::unique_ptr<APIOrderPaymentService> adapter;
    QList<HttpRequest> sent;
    int unauthorized = 0;
};

TEST_F(OrderPaymentRequest, PostsAnEmptyObjectAndRetriesOnceAfter401)
{
    const struct {
        const char* name;
        QList<FakeReply> replies;
        // The token source itself fails when asked without force. The client then asks again with
        // force and gets a token, so one request reaches the service, where a 401 reply would have
        // led to two.
        bool tokenFails; // the first token ask answers 401
        int requests;
        // Compared with the status caught below; an empty value also fails the case if an error is
        // thrown.
        std::optional<qint64> status; // the error thrown, none for success
        // One only when the retry is refused too: two 401 replies give 1, a 401 followed by
        // success gives 0, and a 403 gives 0.
        int unauthorized;
    } cases[] = {
        {"at once", {FakeReply::json(orderWithQR)}, false, 1, {}, 0},
        {"401 then success", {FakeReply::json(401, R"({"message":"a"})"), FakeReply::json(orderWithQR)}, false, 2, {}, 0},
        {"two 401s", {FakeReply::json(401, R"({"message":"a"})"), FakeReply::json(401, R"({"message":"b"})")}, false, 2,
         401, 1},
        {"403 is not retried", {FakeReply::json(403, R"({"message":"c"})")}, false, 1, 403, 0},
        {"a 401 token counts as a 401 reply", {FakeReply::json(orderWithQR)}, true, 1, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.clearRequests();
        unauthorized = 0;
        // Emptied per case because the last ask is checked at the end of the round.
        tokens->asks.clear();
        service.onSequence("POST", u"/api/orders/*/payment-qr"_s, c.replies);
        // Throws on the unforced ask alone, so the forced one that follows can succeed.
        tokens->fail = [&c](bool force) {
            if (c.tokenFails && !force)
                throw APIError(401, u"Phiên đăng nhập đã hết hạn"_s);
        };
        try {
            const OrderDetail order = await(adapter->createPaymentQR(u"o/1"_s));
            // Reaching this line means success, so a case that expects an error fails here.
            EXPECT_FALSE(c.status);
            EXPECT_EQ(order.paymentQr->url, u"http://127.0.0.1/qr.png"_s);
        } catch (const APIError& error) {
            EXPECT_EQ(std::optional(error.status()), c.status);
        }
        ASSERT_EQ(service.requests().size(), c.requests);
        // The loop covers the retry as well: the second request must repeat the path, body and
        // content type of the first.
        for (const auto& request : service.requests()) {
            EXPECT_EQ(request.path, "/api/orders/o%2F1/payment-qr");
            EXPECT_EQ(request.body, "{}");
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        }
        EXPECT_EQ(sent.last().timeoutSeconds, 45);
        EXPECT_EQ(unauthorized, c.unauthorized);
        // The last ask is forced exactly when a second attempt took place, either after a 401
        // reply (two requests) or after a failed token ask (one request). With a 403 the sole ask
        // stays unforced.
        EXPECT_EQ(tokens->asks.last(), c.requests > 1 || c.tokenFails);
    }
}

TEST_F(OrderPaymentRequest, AnEmptyChatFailsBeforeAnyRequest)
{
    service.on("POST", u"/api/orders/*/payment-qr"_s, FakeReply::json(orderWithQR));
    OrderDetail order = await(adapter->createPaymentQR(u"o/1"_s));
    // Present but empty. canSend looks for a chat id's presence, so it stays true, and the failure
    // shows up in send as an error text with no request made.
    order.chatConversationId = u""_s;
    OrderPaymentViewModel model(*adapter, order);
    EXPECT_TRUE(model.canSend());
    // Drops the request that created the QR, so the emptiness check below speaks of send alone.
    service.clearRequests();
    await(model.send());
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_TRUE(model.errorText().startsWith(u"Chưa gửi được mã QR cho khách: "_s));
    EXPECT_FALSE(model.didSend());
}

// --- The payment section ---------------------------------------------------------------------------------

class MemoryOrderPaymentService final : public OrderPaymentService {
public:
    struct Sent {
        QString conversationId;
        QString content;
        QString type;
        std::optional<QString> mediaUrl;
    };

    // Called without a check, so a test that generates must set it first; an empty std::function
    // throws when called.
    std::function<OrderDetail(const QString&)> qrReply;
    // Optional. Throwing from it makes the send fail, and that message is then missing from
    // messages.
    std::function<void(const Sent&)> failMessage;
    QStringList qrRequests;
    // Holds delivered messages in order; refused ones do not appear here.
    QList<Sent> messages;
    fakes::CallGate qrGate;
    fakes::CallGate messageGate;

    // The id is noted before the gate, so a test can count requests while the reply is still held
    // back.
    QCoro::Task<OrderDetail> createPaymentQR(QString orderId) override
    {
        qrRequests.append(orderId);
        co_await qrGate.pass();
        co_return qrReply(orderId);
    }

    QCoro::Task<Message> sendMessage(QString conversationId, QString content, QString type,
                                     std::optional<QString> mediaUrl) override
    {
        // The arguments are captured before the gate, which shows what the model sent at the start
        // even if its order changes during the wait.
        const Sent sent{conversationId, content, type, mediaUrl};
        co_await messageGate.pass();
        if (failMessage)
            failMessage(sent);
        messages.append(sent);
        co_return Message{};
    }
};

PaymentQR qr(const QString& url)
{
    return PaymentQR{url, 150000, u"DH1"_s, u"VCB"_s, u"0123"_s, std::nullopt};
}

OrderDetail order(std::optional<PaymentQR> paymentQr, std::optional<QString> chat = u"chat-1"_s)
{
    OrderDetail o;
    o.id = u"o1"_s;
    o.paymentQr = std::move(paymentQr);
    o.chatConversationId = std::move(chat);
    // A decoy: the tests expect messages in chat-1, so a model that reads conversationId instead
    // would fail.
    o.conversationId = u"not-this-one"_s;
    return o;
}

TEST(OrderPaymentModel, GenerateMakesOneRequestAndKeepsTheOldQROnFailure)
{
    MemoryOrderPaymentService service;
    OrderPaymentViewModel model(service, order(qr(u"old"_s)));
    ReportCapture reports;

    // Holds the first generate inside the service. The second call has to return by itself while
    // the gate is shut; if it made a request, the await would hang there.
    service.qrGate.close();
    service.qrReply = [](const QString&) -> OrderDetail { throw APIError(500, u"Lỗi máy chủ"_s); };
    auto first = model.generate();
    await(model.generate());
    EXPECT_EQ(service.qrRequests.size(), 1);
    service.qrGate.open();
    await(std::move(first));
    // The failure leaves the earlier QR usable, which the send below relies on.
    EXPECT_EQ(model.qr()->url, u"old"_s);
    EXPECT_EQ(model.errorMessage(), u"Lỗi máy chủ"_s);
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries()[0].extras.value(u"where"_s), u"OrderPaymentViewModel.generate"_s);

    // Sets didSend with the old QR, so the later check proves that a new QR clears it.
    await(model.send());
    EXPECT_TRUE(model.didSend());
    service.qrReply = [](const QString&) { return order(qr(u"new"_s)); };
    await(model.generate());
    EXPECT_EQ(model.qr()->url, u"new"_s);
    EXPECT_FALSE(model.didSend());
    EXPECT_FALSE(model.errorMessage());
    EXPECT_FALSE(model.isGenerating());
}

// The two failures differ on purpose. Without the image the customer has nothing to pay with, so
// the text is not tried, didSend stays false and a report is made. Once the image is out, a failed
// text still counts as sent and shows an error without a report.
TEST(OrderPaymentModel, SendRows)
{
    const struct {
        const char* name;
        OrderDetail order;
        // Compared with the message type in the hook below; the empty string matches neither type,
        // so both messages go through.
        const char* failing; // "image", "text" or nothing
        QStringList types;
        bool didSend;
        QString error;
        int reports;
    } cases[] = {
        {"no QR: nothing", order(std::nullopt), "", {}, false, QString(), 0},
        {"no chat: nothing", order(qr(u"u"_s), std::nullopt), "", {}, false, QString(), 0},
        {"image then text into the order's chat", order(qr(u"u"_s)), "", {u"image"_s, u"text"_s}, true, QString(), 0},
        {"image fails: no text", order(qr(u"u"_s)), "image", {}, false, u"Chưa gửi được mã QR cho khách: Mất mạng"_s, 1},
        {"text fails: sent anyway, unreported", order(qr(u"u"_s)), "text", {u"image"_s}, true,
         u"Đã gửi ảnh QR nhưng chưa gửi được tin thông tin chuyển khoản: Mất mạng"_s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryOrderPaymentService service;
        service.failMessage = [&c](const MemoryOrderPaymentService::Sent& m) {
            if (m.type == QLatin1StringView(c.failing))
                throw APIError(502, u"Mất mạng"_s);
        };
        ReportCapture reports;
        OrderPaymentViewModel model(service, c.order);
        EXPECT_EQ(model.canSend(), c.order.paymentQr && c.order.chatConversationId);
        await(model.send());
        QStringList types;
        for (const auto& m : service.messages) {
            types.append(m.type);
            EXPECT_EQ(m.conversationId, u"chat-1"_s);
        }
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(model.didSend(), c.didSend);
        EXPECT_EQ(model.errorText(), c.error);
        EXPECT_EQ(reports.entries().size(), c.reports);
        // Only full sends are looked at. The image carries the QR's URL both as content and as
        // media, while the text carries the transfer details and no media.
        if (service.messages.size() == 2) {
            EXPECT_EQ(service.messages[0].content, u"u"_s);
            EXPECT_EQ(service.messages[0].mediaUrl, u"u"_s);
            EXPECT_EQ(service.messages[1].content, c.order.paymentQr->transferText());
            EXPECT_EQ(service.messages[1].mediaUrl, std::nullopt);
        }
    }
}

TEST(OrderPaymentModel, ASendKeepsItsQRAndRepeatsOnDemand)
{
    MemoryOrderPaymentService service;
    OrderPaymentViewModel model(service, order(qr(u"first"_s)));
    // Stops the first send at its image, so the second send and the refresh happen while it is
    // under way.
    service.messageGate.close();
    auto sending = model.send();
    await(model.send()); // refused while sending
    model.refresh(order(qr(u"second"_s)));
    service.messageGate.open();
    await(std::move(sending));
    // Two messages, not four: the refused call added none, and the running send finished with the
    // QR it began with.
    ASSERT_EQ(service.messages.size(), 2);
    EXPECT_EQ(service.messages[0].content, u"first"_s);
    EXPECT_TRUE(model.didSend());

    await(model.send()); // didSend is no guard: both go again, with the newer QR
    EXPECT_EQ(service.messages.size(), 4);
    // Index 2 is the image of the repeated send, after the image and text of the first.
    EXPECT_EQ(service.messages[2].content, u"second"_s);

    // An equal QR keeps the sent mark, so reloading the same order does not lose it; losing the QR
    // clears the mark and blocks sending.
    model.refresh(order(qr(u"second"_s)));
    EXPECT_TRUE(model.didSend());
    model.refresh(order(std::nullopt));
    EXPECT_FALSE(model.didSend());
    EXPECT_FALSE(model.canSend());
}

} // namespace
