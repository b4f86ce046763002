// Finding a customer's delivery address: the own address, else the first address-like text field by order;
// and loading both records side by side, any failure being no address.

#include "customers/memorycustomerservice.h"
#include "shipping/customeraddress.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;
using marovelle::testing::MemoryCustomerService;

namespace {

// Sets what the rows below vary: the id ties the definition to a value in the customer's field
// map, the name decides whether it counts as an address field, and the order ranks it.
CustomerFieldDef def(const QString& id, const QString& name, int order)
{
    CustomerFieldDef d;
    d.id = id;
    d.name = name;
    d.order = order;
    return d;
}

// The keys of fields are definition ids, so a value needs a definition with the same id to be
// considered. A nullopt address stands for a customer without an own one.
Customer customer(std::optional<QString> address, QMap<QString, CustomFieldValue> fields)
{
    Customer c;
    c.id = u"c1"_s;
    c.name = u"Lan"_s;
    c.address = std::move(address);
    c.customFields = std::move(fields);
    return c;
}

// The rows go from the own address to the fallbacks. A blank own address counts as missing, and
// names match whatever their case, in Vietnamese or English.
TEST(CustomerAddress, FindRows)
{
    const auto text = [](const QString& t) { return CustomFieldValue::text(t); };
    const struct {
        const char* name;
        Customer customer;
        // List position matters for ties: with orders 5 and 1 the second definition wins and gives
        // "first", while with 1 and 1 the earlier one wins and gives "one".
        QList<CustomerFieldDef> defs;
        // Results are trimmed wherever they come from: " 2 Hàng Bông " in a field is expected as
        // "2 Hàng Bông".
        std::optional<QString> address;
    } cases[] = {
        {"own address trimmed", customer(u" 1 Lý Thái Tổ \n"_s, {}), {}, u"1 Lý Thái Tổ"_s},
        {"blank own address falls to a field", customer(u"   "_s, {{u"f1"_s, text(u" 2 Hàng Bông "_s)}}),
         {def(u"f1"_s, u"Địa chỉ giao hàng"_s, 0)}, u"2 Hàng Bông"_s},
        {"capitals", customer({}, {{u"f1"_s, text(u"A"_s)}}), {def(u"f1"_s, u"ĐỊA CHỈ"_s, 0)}, u"A"_s},
        {"accents", customer({}, {{u"f1"_s, text(u"B"_s)}}), {def(u"f1"_s, u"Địa chỉ nhận"_s, 0)}, u"B"_s},
        {"English", customer({}, {{u"f1"_s, text(u"C"_s)}}), {def(u"f1"_s, u"Delivery Address"_s, 0)}, u"C"_s},
        {"any name containing address", customer({}, {{u"f1"_s, text(u"lan@x.vn"_s)}}),
         {def(u"f1"_s, u"Email address"_s, 0)}, u"lan@x.vn"_s},
        {"smaller order wins", customer({}, {{u"f1"_s, text(u"later"_s)}, {u"f2"_s, text(u"first"_s)}}),
         {def(u"f1"_s, u"Địa chỉ 1"_s, 5), def(u"f2"_s, u"Địa chỉ 2"_s, 1)}, u"first"_s},
        {"equal order keeps list order", customer({}, {{u"f1"_s, text(u"one"_s)}, {u"f2"_s, text(u"two"_s)}}),
         {def(u"f1"_s, u"Địa chỉ 1"_s, 1), def(u"f2"_s, u"Địa chỉ 2"_s, 1)}, u"one"_s},
        {"a number is skipped", customer({}, {{u"f1"_s, CustomFieldValue::number(12)}, {u"f2"_s, text(u"next"_s)}}),
         {def(u"f1"_s, u"Địa chỉ số"_s, 0), def(u"f2"_s, u"Address"_s, 1)}, u"next"_s},
        {"not an address field", customer({}, {{u"f1"_s, text(u"x"_s)}}), {def(u"f1"_s, u"Ghi chú"_s, 0)}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CustomerAddress::find(c.customer, c.defs), c.address);
    }
}

TEST(CustomerAddress, LoadRows)
{
    // One service serves every block below, so the later blocks clear its recorded calls before
    // they start.
    MemoryCustomerService service;
    // Nobody replies here, so both awaits can finish only because a missing or empty id ends the
    // load at once.
    EXPECT_EQ(await(CustomerAddress::load(std::nullopt, service)), std::nullopt);
    EXPECT_EQ(await(CustomerAddress::load(QString(), service)), std::nullopt);
    EXPECT_TRUE(service.calls.isEmpty()) << "no id, no request";

    // The customer has no own address, so the result hangs on whether field f1 can be recognised
    // from its definition.
    const CustomerDetail detail{customer(std::nullopt, {{u"f1"_s, CustomFieldValue::text(u"9 Bà Triệu"_s)}}), {}};
    {
        SCOPED_TRACE("both answer");
        // The task runs up to its first suspension when it is called, which is why the requests
        // can be counted before it is awaited.
        auto task = CustomerAddress::load(u"c1"_s, service);
        ASSERT_EQ(service.calls.size(), 2) << "both requests start at once";
        // The definitions are answered before the customer, so the load must keep the first reply
        // until the second one arrives.
        MemoryCustomerService::reply(service.nth(u"customerFields"_s), QList<CustomerFieldDef>{def(u"f1"_s, u"Địa chỉ"_s, 0)});
        MemoryCustomerService::reply(service.nth(u"customer"_s), detail);
        EXPECT_EQ(await(std::move(task)), u"9 Bà Triệu"_s);
    }
    {
        SCOPED_TRACE("the field request fails: only the own address counts");
        service.calls.clear();
        auto task = CustomerAddress::load(u"c1"_s, service);
        MemoryCustomerService::fail(service.nth(u"customerFields"_s), std::runtime_error("down"));
        MemoryCustomerService::reply(service.nth(u"customer"_s), detail);
        // The same detail gave "9 Bà Triệu" above. Without definitions nothing marks f1 as an
        // address, so its text must not be used.
        EXPECT_EQ(await(std::move(task)), std::nullopt);
    }
    {
        SCOPED_TRACE("the customer fails: the field request is cancelled, never answered");
        service.calls.clear();
        auto task = CustomerAddress::load(u"c1"_s, service);
        MemoryCustomerService::fail(service.nth(u"customer"_s), std::runtime_error("down"));
        // The field request is still open here, so this await finishes only if the customer's
        // failure alone ends the load.
        EXPECT_EQ(await(std::move(task)), std::nullopt);
        EXPECT_FALSE(service.nth(u"customerFields"_s).done);
    }
}

} // namespace
