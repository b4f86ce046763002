// The invoice sheet's own rules: the buyer filled from the customer record, the VAT rate as the lines show
// it, and the application's probe that offers the invoice only with a MISA channel.

#include "api/apitestfixture.h"
#include "customers/customer.h"
#include "invoices/invoicesheethost.h"
#include "invoices/misacapabilityprobe.h"
#include "memorymisaservice.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::testing::await;

namespace {

// Checks four separate rules: how a customer record is merged into the buyer, how a VAT rate is
// written as text, how a typed price is read, and when the probe reports a MISA channel. The first
// three need no HTTP client, being static calls or a model over the in-memory service. The probe
// goes through the API fixture's client, with a reply registered before each request.
Customer customer(const QString& name, std::optional<QString> email, std::optional<QString> phone)
{
    Customer c;
    c.name = name;
    c.email = std::move(email);
    c.phone = std::move(phone);
    return c;
}

TEST(InvoiceSheet, TheCustomerRecordFillsOnlyWhatTheMemberHasNotWritten)
{
    // The name the sheet put in by itself. withCustomer gets it beside the buyer, since a name
    // still equal to it counts as untouched and may be replaced, while a different one is the
    // member's own.
    const QString filled = u"Chị Hoa"_s;
    InvoiceBuyer fromChat;
    fromChat.name = filled;
    fromChat.phone = u"0912"_s;
    InvoiceBuyer typed = fromChat;
    typed.name = u"Công ty Hoa"_s;
    typed.email = u"hoa@x.vn"_s;
    // An empty name differs from the filled one too, so it counts as an edit. A merge that only
    // looked for empty fields would wrongly bring the record's name back.
    InvoiceBuyer emptied = fromChat;
    emptied.name.clear();
    const struct {
        const char* name;
        InvoiceBuyer buyer;
        Customer record;
        QString expectedName;
        QString expectedEmail;
        QString expectedPhone;
    } cases[] = {
        {"the filled name gives way", fromChat, customer(u"Trần Thị Hoa"_s, u"a@b.vn"_s, u"0999"_s), u"Trần Thị Hoa"_s,
         u"a@b.vn"_s, u"0912"_s},
        {"a typed name and e-mail stay", typed, customer(u"Trần Thị Hoa"_s, u"a@b.vn"_s, {}), u"Công ty Hoa"_s,
         u"hoa@x.vn"_s, u"0912"_s},
        {"a name the member cleared stays cleared", emptied, customer(u"Trần Thị Hoa"_s, {}, {}), QString(), QString(),
         u"0912"_s},
        {"an empty record name changes nothing", fromChat, customer(QString(), {}, {}), filled, QString(), u"0912"_s},
    };
    for (const auto& c : cases) {
        const InvoiceBuyer buyer = InvoiceSheetHost::withCustomer(c.buyer, filled, c.record);
        EXPECT_EQ(buyer.name, c.expectedName) << c.name;
        EXPECT_EQ(buyer.email, c.expectedEmail) << c.name;
        EXPECT_EQ(buyer.phone, c.expectedPhone) << c.name;
    }
    // Phone and e-mail follow the simpler rule that an empty field takes the record's value: 0912
    // stood against 0999 in the table, but with the phone cleared 0999 goes in.
    InvoiceBuyer noPhone = fromChat;
    noPhone.phone.clear();
    EXPECT_EQ(InvoiceSheetHost::withCustomer(noPhone, filled, customer(filled, {}, u"0999"_s)).phone, u"0999"_s);
}

TEST(InvoiceSheet, AVatRateDropsItsFractionAndNeverOverflows)
{
    // The fraction is cut toward zero, so -7.9 gives -7 and -0.5 gives 0 without a minus sign.
    // 1e18 still fits a 64-bit integer, but 1e20 does not, and converting it would be undefined
    // behaviour in C++; such rates and infinity keep their floating-point text.
    const struct {
        double rate;
        QString expected;
    } cases[] = {
        {10, u"10"_s},
        {8.5, u"8"_s},
        {0, u"0"_s},
        {-0.5, u"0"_s},
        {-7.9, u"-7"_s},
        {1e18, u"1000000000000000000"_s},
        {1e20, u"1e+20"_s},
        {-1e300, u"-1e+300"_s},
        {std::numeric_limits<double>::infinity(), u"inf"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InvoiceViewModel::vatRateText(c.rate), c.expected) << c.rate;
}

TEST(InvoiceSheet, TypedPricesKeepOnlyFiniteNumbers)
{
    marovelle::testing::MemoryMisaService service;
    InvoiceViewModel model(service, u"c-1"_s, std::nullopt, u"Lan"_s, QString(), QString());
    model.add(MisaItem{u"i1"_s, std::nullopt, u"Bánh"_s, std::nullopt, 1000, 8, std::nullopt});
    model.setUnitPriceText(u"i1"_s, u"12.500"_s);
    // The dot groups thousands here: "12.500" is 12500, not 12.5.
    EXPECT_EQ(model.lines().at(0).unitPrice, 12500);
    // 1e999 is beyond the range of a double. Text that gives no finite number leaves the last
    // price standing, unlike setUnitPrice, which turns an infinite number into 0.
    for (const QString& text : {u"1e999"_s, u"abc"_s, u""_s})
        model.setUnitPriceText(u"i1"_s, text);
    EXPECT_EQ(model.lines().at(0).unitPrice, 12500);
    model.setUnitPriceText(u"i1"_s, u"-5"_s);
    EXPECT_EQ(model.lines().at(0).unitPrice, 0); // a negative price stores 0
}

class MisaProbe : public marovelle::testing::ApiTest {};

TEST_F(MisaProbe, TheInvoiceCountsWithAtLeastOneChannel)
{
    // The probe takes a function that returns the client, not the client itself.
    MisaCapabilityProbe probe([this]() -> APIClient& { return *client; });
    service.on("GET", u"/api/misa/channels"_s, FakeReply::json(R"([{"id":"m1","name":"MISA"}])"));
    EXPECT_TRUE(await(probe.hasMisaChannels()));
    // Registering the same route again replaces its reply, so one probe sees a channel, then none,
    // then a failure.
    service.on("GET", u"/api/misa/channels"_s, FakeReply::json("[]"));
    EXPECT_FALSE(await(probe.hasMisaChannels()));
    service.on("GET", u"/api/misa/channels"_s, FakeReply::json(500, R"({"message":"Lỗi"})"));
    // A failed request must reach the caller as an exception; answering false would make a server
    // error look like a workspace without MISA.
    EXPECT_ANY_THROW(await(probe.hasMisaChannels()));
}

} // namespace
