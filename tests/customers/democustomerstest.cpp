/*
 * Exercises the demo customer register through the real API service, so that requests, filters and
 * decoding are tested together. One test reads the whole register and compares list entries with
 * single records, labels and fields. The other filters, creates and edits a customer, then
 * switches workspace to see that the data and the right to write stay behind. Edits build on each
 * other, so the order of the steps in that test matters.
 */
#include "api/apitestfixture.h"
#include "api/apierror.h"
#include "customers/apicustomerservice.h"
#include "fakes/demo/democustomers.h"
#include "fakes/reportcapture.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;

namespace {

class DemoCustomersTest : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        fakes::DemoCustomers::install(service);
        client->setWorkspace(u"ws-own"_s);
        customers = std::make_unique<APICustomerService>(*client);
    }

    std::unique_ptr<APICustomerService> customers;
};

TEST_F(DemoCustomersTest, EveryReplyDecodesWithNothingSkipped)
{
    fakes::ReportCapture reports;
    QList<Customer> all;
    // Two pages of 25 reach at most 50 customers; a larger register would fail the size check
    // after the loop.
    for (int page = 1; page <= 2; ++page) {
        const Paged<Customer> reply = await(customers->customers(std::nullopt, std::nullopt, page, 25));
        EXPECT_EQ(reply.total, fakes::DemoCustomers::customerCount);
        all += reply.data;
    }
    ASSERT_EQ(all.size(), fakes::DemoCustomers::customerCount);

    const QList<CustomerLabel> labels = await(customers->labels());
    EXPECT_EQ(labels.size(), 5);
    const QList<CustomerFieldDef> fields = await(customers->customerFields());
    // A set, so several fields of one type count once and the size tells how many different types
    // occur.
    QSet<CustomFieldType> kinds;
    for (const auto& field : fields)
        kinds.insert(field.type);
    EXPECT_EQ(kinds.size(), 5) << "one field of each kind";

    QSet<QString> channels;
    for (const Customer& customer : all) {
        SCOPED_TRACE(customer.id.toStdString());
        EXPECT_FALSE(customer.name.isEmpty());
        EXPECT_TRUE(customer.phone.has_value());
        EXPECT_FALSE(customer.customFields.isEmpty());
        for (const QString& label : customer.labelIds)
            EXPECT_TRUE(std::any_of(labels.cbegin(), labels.cend(), [&](const auto& l) { return l.id == label; }));
        // A contact without a channel adds an empty string, which then fails the exact comparison
        // of the set below.
        for (const auto& contact : customer.contacts)
            channels.insert(contact.channelType.value_or(QString()));
        // The entry in the list and the record fetched by id must be equal in every field that the
        // comparison covers.
        EXPECT_EQ(await(customers->customer(customer.id)).customer, customer);
    }
    EXPECT_EQ(channels, (QSet<QString>{u"email"_s, u"facebook"_s, u"telegram"_s, u"zalo_oa"_s}));
    EXPECT_TRUE(reports.entries().isEmpty());
}

TEST_F(DemoCustomersTest, FiltersAndWritesHoldForTheRun)
{
    const auto vip = await(customers->customers(std::nullopt, u"lb-vip"_s, 1, 25));
    // An empty result would let the loop below pass without checking anything.
    ASSERT_FALSE(vip.data.isEmpty());
    for (const Customer& c : vip.data)
        EXPECT_TRUE(c.labelIds.contains(u"lb-vip"_s));
    // The filter goes in the place of a label id and selects the customers that have no label at
    // all.
    const auto unlabelled = await(customers->customers(std::nullopt, Customer::noLabelFilter, 1, 25));
    ASSERT_FALSE(unlabelled.data.isEmpty());
    for (const Customer& c : unlabelled.data)
        EXPECT_TRUE(c.labelIds.isEmpty());

    // The search leaves case and accents aside, as the service's does.
    const auto accented = await(customers->customers(u"Ngọc"_s, std::nullopt, 1, 25));
    ASSERT_FALSE(accented.data.isEmpty());
    // Each spelling must give the same customers in the same order as the accented search.
    for (const QString& typed : {u"ngoc"_s, u"NGOC"_s, u"ngọc"_s})
        EXPECT_EQ(await(customers->customers(typed, std::nullopt, 1, 25)).data, accented.data) << typed.toStdString();

    const Customer created = await(customers->createCustomer(u"Đỗ Thị Hạnh"_s, u"+84912000111"_s, {}, {}, u"5 Hàng Gai"_s));
    // The search text is the start of the new phone number, +84912000111. A single hit shows that
    // phones are searched and that no seeded number contains it.
    const auto found = await(customers->customers(u"+8491200"_s, std::nullopt, 1, 25));
    ASSERT_EQ(found.data.size(), 1);
    EXPECT_EQ(found.data.first().id, created.id);

    await(customers->renameCustomer(created.id, u"Đỗ Hạnh"_s));
    await(customers->setCustomerLabels(created.id, {u"lb-vip"_s}));
    await(customers->saveCustomFields(created.id, {{u"cf-points"_s, CustomFieldValue::number(5)}}));
    // One read after the three writes shows that none undid another and that the address from the
    // creation survived them.
    const Customer stored = await(customers->customer(created.id)).customer;
    EXPECT_EQ(stored.name, u"Đỗ Hạnh"_s);
    EXPECT_EQ(stored.address, u"5 Hàng Gai"_s);
    EXPECT_EQ(stored.labelIds, QStringList{u"lb-vip"_s});
    EXPECT_EQ(stored.customFields.value(u"cf-points"_s), CustomFieldValue::number(5));

    client->setWorkspace(u"ws-team"_s);
    EXPECT_EQ(await(customers->customers(std::nullopt, std::nullopt, 1, 25)).total, 0);
    // The member there may not manage customers: the service says so.
    try {
        // The customer exists in the first workspace only, yet the answer expected here is the
        // refusal 403, not a 404.
        await(customers->setCustomerLabels(created.id, {}));
        ADD_FAILURE() << "a write from the other workspace went through";
    } catch (const APIError& e) {
        EXPECT_EQ(e.status(), 403);
        EXPECT_EQ(e.message(), u"Bạn không có quyền quản lý khách hàng"_s);
    }
}

} // namespace
