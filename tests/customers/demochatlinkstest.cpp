/*
 * Checks that the demo chats, customers and payable orders agree with each other, by reading the
 * same person through separate API services. The first test walks from each linked chat to its
 * customer and orders and back to the chat. The other two rename the person from one side and read
 * the name from the other, through single records as well as searches. All requests go through one
 * client set to the same workspace.
 */
#include "api/apitestfixture.h"
#include "conversations/apichatservice.h"
#include "customers/apicustomerservice.h"
#include "fakes/demo/demoseed.h"
#include "fakes/fakeidentity.h"
#include "paymentqr/apipaymentqrservice.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;

namespace {

// The try-out's chats and its customer register tell one story: a chat's customer is the person who writes
// in it, her orders are the ones the chat's payment QR offers, and a rename from the chat reaches her record.
class DemoChatLinksTest : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        fakes::DemoSeed::install(service, identity);
        client->setWorkspace(u"ws-own"_s);
        chats = std::make_unique<APIChatService>(*client);
        customers = std::make_unique<APICustomerService>(*client);
    }

    fakes::FakeIdentity identity{service};
    // Empty until SetUp builds them on the base class's client, which happens anew for each test.
    std::unique_ptr<APIChatService> chats;
    std::unique_ptr<APICustomerService> customers;
};

TEST_F(DemoChatLinksTest, EveryLinkedChatsCustomerIsThePersonWritingInIt)
{
    // Counts the chats that reach the checks below, as those without a customer are skipped.
    int linked = 0;
    for (const Conversation& chat : await(chats->conversations(std::nullopt, std::nullopt, 1, 50)).data) {
        if (!chat.customerId)
            continue;
        ++linked;
        SCOPED_TRACE(chat.id.toStdString());
        const CustomerDetail detail = await(customers->customer(*chat.customerId));
        // A chat without a contact name counts as an empty name here, so its customer would have
        // to be nameless too.
        EXPECT_EQ(detail.customer.name, chat.contactName.value_or(QString()));
        EXPECT_EQ(detail.customer.phone, chat.contactPhone);
        // The link has to hold in both directions: the customer's own list must contain the chat
        // that led to it.
        EXPECT_TRUE(std::any_of(detail.conversations.cbegin(), detail.conversations.cend(),
                                [&](const Conversation& c) { return c.id == chat.id; }));
        APIPaymentQRService payments(*client);
        const QList<OrderDetail> orders = await(payments.payableOrders(chat.customerId));
        EXPECT_FALSE(orders.isEmpty());
        for (const OrderDetail& order : orders) {
            EXPECT_EQ(order.customerName, chat.contactName);
            EXPECT_EQ(order.chatConversationId, chat.id);
        }
    }
    // The checks sit inside the loop, so without a linked chat they would all be passed over in
    // silence.
    EXPECT_GE(linked, 1);
}

TEST_F(DemoChatLinksTest, ARenameFromTheChatReachesTheCustomerAndItsContact)
{
    const Conversation chat = await(chats->conversation(u"c-hoa"_s));
    ASSERT_TRUE(chat.customerId.has_value());
    EXPECT_EQ(await(chats->renameContact(chat.id, u"Chị Hoa Bánh Kem"_s)), u"Chị Hoa Bánh Kem"_s);

    const Customer renamed = await(customers->customer(*chat.customerId)).customer;
    EXPECT_EQ(renamed.name, u"Chị Hoa Bánh Kem"_s);
    for (const CustomerContact& contact : renamed.contacts) {
        SCOPED_TRACE(contact.channelType.value_or(QString()).toStdString());
        // Compares two truths: a contact bears the new name exactly when it belongs to the chat's
        // channel. A contact on another channel that took the name fails just as one on this
        // channel that missed it.
        EXPECT_EQ(contact.name == u"Chị Hoa Bánh Kem"_s, contact.channelType == chat.channelType);
    }
    // Searching for a part of the new name shows that the list sees the rename too, and that no
    // second customer matches.
    const Paged<Customer> found = await(customers->customers(u"Hoa Bánh Kem"_s, 1, 20));
    ASSERT_EQ(found.data.size(), 1);
    EXPECT_EQ(found.data.first().id, *chat.customerId);
    EXPECT_EQ(await(chats->conversation(chat.id)).contactName, u"Chị Hoa Bánh Kem"_s);
}

TEST_F(DemoChatLinksTest, ARenameOnTheCustomersPageReachesTheCustomersChats)
{
    const Conversation chat = await(chats->conversation(u"c-hoa"_s));
    ASSERT_TRUE(chat.customerId.has_value());
    await(customers->renameCustomer(*chat.customerId, u"Hoa Trần"_s));
    EXPECT_EQ(await(chats->conversation(chat.id)).contactName, u"Hoa Trần"_s);
    // The chat search has to match the new name as well, not just the chat read by its id.
    const Paged<Conversation> found = await(chats->conversations(std::nullopt, u"Hoa Trần"_s, 1, 20));
    ASSERT_EQ(found.data.size(), 1);
    EXPECT_EQ(found.data.first().id, chat.id);
}

} // namespace
