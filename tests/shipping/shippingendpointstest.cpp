// The shipping endpoints at the fake service: the lenient channel list, the quote bodies and reply, booking
// and cancelling with their bodies and time limits.

#include "api/apiclient.h"
#include "api/apierror.h"
#include "api/apitestfixture.h"
#include "fakes/reportcapture.h"
#include "shipping/apishippingservice.h"
#include "testsupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::fakes::ReportCapture;
using marovelle::testing::await;

namespace {

// Comparing parsed objects keeps the body checks independent of key order and spacing. Text that
// is not a JSON object comes back as an empty object.
QJsonObject parsed(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// Requests are seen from two sides here: sent keeps the client's own HttpRequest, read for the
// time limit, while service.requests() gives the path and body that reached the fake.
class ShippingEndpoints : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        client->setWorkspace(u"ws-own"_s);
        client->setRequestObserver([this](const HttpRequest& request) { sent.append(request); });
        adapter = std::make_unique<APIShippingService>(*client);
    }

    std::unique_ptr<APIShippingService> adapter;
    // Hands out the interface, so the tests call through ShippingService and not the concrete
    // adapter.
    ShippingService& shipping() { return *adapter; }
    QList<HttpRequest> sent;
};

TEST_F(ShippingEndpoints, ChannelsSkipBadOnesSilently)
{
    // s2 has no name, so it is dropped while s1 and s3 keep their order. A bad channel leaves no
    // warning, unlike a quote without an id.
    service.on("GET", u"/api/shipping/options"_s,
               FakeReply::json(R"([{"id":"s1","provider":"ahamove","name":"Ahamove"},{"id":"s2","provider":"grab"},
                                   {"id":"s3","provider":"lalamove","name":"Lalamove"}])"));
    ReportCapture reports;
    const QList<ShippingOption> options = await(shipping().shippingOptions());
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[0].id, u"s1"_s);
    EXPECT_EQ(options[1].id, u"s3"_s);
    EXPECT_TRUE(reports.warnings().isEmpty());
    EXPECT_EQ(sent.last().timeoutSeconds, 20);

    // The leniency covers single entries, not the outer shape: an object where the array belongs
    // fails the whole call.
    service.on("GET", u"/api/shipping/options"_s, FakeReply::json(R"({"options":[]})"));
    EXPECT_THROW(await(shipping().shippingOptions()), APIError);
}

TEST_F(ShippingEndpoints, QuoteBodiesAndReplies)
{
    // The three quotes cover a full entry, one without an id, which is dropped, and one with
    // nothing but an id, which is kept and filled with defaults.
    service.on("POST", u"/api/shipping/orders/*/quote"_s,
               FakeReply::json(R"({"provider_name":"Ahamove","quotes":[{"id":"q1","carrier":"Ahamove","service":"Siêu tốc",
                   "fee":32000,"eta":"30 phút"},{"carrier":"Thiếu id"},{"id":"q3"}]})"));
    // Optional arguments left empty must be absent from the body, not sent as null. The second row
    // also shows that a recipient of one space goes out unchanged, neither trimmed nor left out.
    const struct {
        const char* name;
        std::optional<QString> option;
        std::optional<QString> recipient;
        std::optional<QString> phone;
        std::optional<double> weight;
        QByteArray body;
    } cases[] = {
        {"address only", {}, {}, {}, {}, R"({"dropoff":{"address":"12 Lê Lợi"}})"},
        {"every field", u"s1"_s, u" "_s, u"0901"_s, 1.5,
         R"({"option_id":"s1","dropoff":{"address":"12 Lê Lợi","name":" ","phone":"0901"},"weight_kg":1.5})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportCapture reports;
        const ShippingQuoteResult result =
            await(shipping().shippingQuotes(u"o/1"_s, c.option, u"12 Lê Lợi"_s, c.recipient, c.phone, c.weight));
        // The slash in the order id is percent-encoded, so o/1 stays a single path segment and
        // still matches the route's wildcard.
        EXPECT_EQ(service.requests().last().path, "/api/shipping/orders/o%2F1/quote");
        EXPECT_EQ(parsed(service.requests().last().body), parsed(c.body));
        EXPECT_EQ(sent.last().timeoutSeconds, 90);
        EXPECT_EQ(result.providerName, u"Ahamove"_s);
        // q3 takes the generic carrier name, a fee of 0 and empty texts, so a missing field does
        // not cost the user the quote.
        EXPECT_EQ(result.quotes, (QList<ShippingQuote>{{u"q1"_s, u"Ahamove"_s, u"Siêu tốc"_s, 32000, u"30 phút"_s},
                                                       {u"q3"_s, u"Đơn vị giao hàng"_s, {}, 0, {}}}));
        // The capture is created anew for each row, so the count of 1 belongs to this call alone.
        EXPECT_EQ(reports.warnings().size(), 1) << "the quote without an id is warned about";
    }

    // A provider name of the wrong type and a missing quotes list give a default result here;
    // neither makes the call throw.
    service.on("POST", u"/api/shipping/orders/*/quote"_s, FakeReply::json(R"({"provider_name":5})"));
    EXPECT_EQ(await(shipping().shippingQuotes(u"o1"_s, {}, u"x"_s, {}, {}, {})), ShippingQuoteResult{});
}

TEST_F(ShippingEndpoints, BookingAndCancelling)
{
    const QByteArray booked = R"({"id":"o1","shipping":{"carrier":"Ahamove","state":"created","channel_id":"s1"}})";
    service.on("POST", u"/api/shipping/orders/*/ship"_s, FakeReply::json(booked));
    service.on("POST", u"/api/shipping/orders/*/cancel"_s, FakeReply::json(R"({"id":"o1","shipping":{"state":"cancelled"}})"));

    const OrderDetail shipped = await(shipping().ship(u"o1"_s, u"q1"_s));
    EXPECT_EQ(parsed(service.requests().last().body), parsed(R"({"quote_id":"q1"})"));
    EXPECT_EQ(sent.last().timeoutSeconds, 45);
    ASSERT_TRUE(shipped.shipping.has_value());
    EXPECT_TRUE(shipped.shipping->canCancel());

    const OrderDetail cancelled = await(shipping().cancelShipping(u"o1"_s));
    EXPECT_EQ(service.requests().last().path, "/api/shipping/orders/o1/cancel");
    // Cancelling has nothing to say but still posts an empty JSON object, compared here byte for
    // byte.
    EXPECT_EQ(service.requests().last().body, "{}");
    EXPECT_EQ(sent.last().timeoutSeconds, 45);
    EXPECT_FALSE(cancelled.shipping->isActive());

    // Replaces the earlier reply for the same route, so the next booking is refused.
    service.on("POST", u"/api/shipping/orders/*/ship"_s, FakeReply::json(409, R"({"message":"Báo giá hết hiệu lực"})"));
    try {
        await(shipping().ship(u"o1"_s, u"q1"_s));
        ADD_FAILURE() << "expected a refusal";
    } catch (const APIError& error) {
        // Catching the error allows a comparison of status and server message together, which
        // EXPECT_THROW could not check.
        EXPECT_EQ(error, APIError(409, u"Báo giá hết hiệu lực"_s));
    }
}

} // namespace
