/*
 * Asks for the demo's shipping channels and their quotes through the shipping endpoint functions,
 * over the fake service that the fixture fills. The channel ids from the first answer feed the
 * quote requests, so the two demo answers are checked against each other.
 */
#include "api/apitestfixture.h"
#include "fakes/demo/demoorders.h"
#include "fakes/demo/demoshipping.h"
#include "shipping/shippingendpoints.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;

namespace {

// The try-out's couriers are the two the order detail's "Giao hàng (AllinGo / Ahamove)" names, and a chosen
// channel is priced by its own courier alone.
class DemoShippingTest : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        // The arguments are evaluated first, so the orders are installed before the shipping,
        // which takes their result.
        fakes::DemoShipping::install(service, fakes::DemoOrders::install(service));
        client->setWorkspace(u"ws-own"_s);
    }
};

TEST_F(DemoShippingTest, TheShopsCouriersAreAllinGoAndAhamove)
{
    const QList<ShippingOption> channels = await(shippingapi::shippingOptions(*client));
    QStringList names;
    for (const ShippingOption& channel : channels)
        names.append(channel.name);
    // The comparison covers order as well as names.
    EXPECT_EQ(names, (QStringList{u"AllinGo"_s, u"Ahamove"_s}));

    for (const ShippingOption& channel : channels) {
        SCOPED_TRACE(channel.name.toStdString());
        const ShippingQuoteResult result =
            await(shippingapi::shippingQuotes(*client, u"ord-1"_s, channel.id, u"12 Phố Huế, Hà Nội"_s, std::nullopt,
                                              std::nullopt, std::nullopt));
        EXPECT_EQ(result.providerName, channel.name);
        // An empty list would let the loop below pass without checking a carrier.
        ASSERT_FALSE(result.quotes.isEmpty());
        for (const ShippingQuote& quote : result.quotes)
            EXPECT_EQ(quote.carrier, channel.name);
    }
}

} // namespace
