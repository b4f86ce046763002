// The try-out's payment QR through the real client: banks and saved accounts, a customer's payable orders,
// a generation that saves a typed account, an order's own QR, and pictures served on loopback.

#include "api/apitestfixture.h"
#include "fakes/demo/demoorders.h"
#include "orders/apiorderpaymentservice.h"
#include "orderdetail/orderpaymentviewmodel.h"
#include "paymentqr/apipaymentqrservice.h"
#include "paymentqr/paymentqrviewmodel.h"

#include <QImage>
#include <QNetworkReply>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;

namespace {

class DemoPaymentQRTest : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        fakes::DemoOrders::install(service); // with the payment QR routes
        client->setWorkspace(u"ws-own"_s);
        adapter = std::make_unique<APIPaymentQRService>(*client);
    }

    // The picture behind a QR address: it must be on this machine and decode as an image.
    void expectLocalPicture(const QString& address)
    {
        const QUrl url(address);
        EXPECT_EQ(url.host(), u"127.0.0.1"_s);
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_FALSE(QImage::fromData(reply->readAll()).isNull());
    }

    std::unique_ptr<APIPaymentQRService> adapter;
};

TEST_F(DemoPaymentQRTest, TheSheetFromLoadToATypedAccountSaved)
{
    PaymentQRViewModel model(*adapter, u"conv-c-01"_s, u"c-01"_s);
    await(model.load());
    ASSERT_FALSE(model.errorMessage()) << model.errorText().toStdString();
    EXPECT_EQ(model.banks().size(), 6);
    EXPECT_EQ(model.accounts().size(), 2);
    EXPECT_EQ(model.selectedAccountId(), u"acc-vcb"_s);
    ASSERT_FALSE(model.orders().isEmpty());
    for (const auto& order : model.orders()) {
        EXPECT_EQ(order.customerId, u"c-01"_s);
        EXPECT_NE(order.status, u"cancelled"_s);
    }

    model.toggle(model.orders().first().id);
    model.setContent(model.autoContent());
    await(model.generate());
    ASSERT_TRUE(model.result()) << model.errorText().toStdString();
    EXPECT_EQ(model.result()->amount, model.pickedTotal());
    expectLocalPicture(model.result()->url);

    model.setSelectedAccountId(std::nullopt);
    model.setNewBankBin(u"970418"_s);
    model.setNewAccountNo(u"12010000123456"_s);
    model.setNewAccountName(u"NGUYEN THI LAN"_s);
    model.setMode(PaymentQRViewModel::Mode::Manual);
    model.setAmount(200000);
    await(model.generate());
    ASSERT_TRUE(model.result()) << model.errorText().toStdString();
    EXPECT_EQ(model.accounts().size(), 3);
    EXPECT_FALSE(model.usesNewAccount());
    EXPECT_EQ(model.result()->bankName, u"BIDV"_s);

    await(model.makeDefault(model.accounts().last()));
    EXPECT_TRUE(model.accounts().last().isDefault);
    await(model.remove(model.accounts().first()));
    EXPECT_EQ(model.accounts().size(), 2);
}

TEST_F(DemoPaymentQRTest, AnOrdersOwnQRIsKeptOnTheOrder)
{
    APIOrderPaymentService payments(*client);
    const QList<OrderDetail> orders = await(adapter->payableOrders(std::nullopt));
    ASSERT_FALSE(orders.isEmpty());
    for (const auto& order : orders) {
        if (order.paymentQr)
            expectLocalPicture(order.paymentQr->url); // the seeded QR too
    }
    OrderPaymentViewModel model(payments, orders.last());
    await(model.generate());
    ASSERT_TRUE(model.qr()) << model.errorText().toStdString();
    EXPECT_EQ(model.qr()->amount, orders.last().total);
    expectLocalPicture(model.qr()->url);
    const OrderDetail reread = await(adapter->payableOrders(std::nullopt)).last();
    EXPECT_EQ(reread.paymentQr, model.qr());
}

// The demo chat "Trần Thị Hoa" is linked to the register's customer "cus-040", whose orders the sheet lists.
TEST_F(DemoPaymentQRTest, TheDemoChatsCustomerHasPayableOrders)
{
    const QList<OrderDetail> orders = await(adapter->payableOrders(u"cus-040"_s));
    EXPECT_GE(orders.size(), 2);
}

} // namespace
