// The MISA endpoints at the fake service: each request's method, path, query, body and time limit, and the
// replies' strict and lenient fields.

#include "api/apitestfixture.h"
#include "fakes/reportcapture.h"
#include "invoices/apimisaservice.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::fakes::ReportCapture;
using marovelle::testing::await;

namespace {

// Each test awaits one adapter call, which runs through the real client to the fake service. What
// went over the wire is read from `service.requests()`. The time limit is not part of an HTTP
// message, so it is read from `sent`, the client's own view of its requests.
class MisaEndpoints : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the lines below already use `client`.
        ApiTest::SetUp();
        client->setWorkspace(u"ws-own"_s);
        // The observer writes into this fixture's list. Nothing empties `sent` during a test, so
        // the tests look at its last entry only.
        client->setRequestObserver([this](const HttpRequest& request) { sent.append(request); });
        adapter = std::make_unique<APIMisaService>(*client);
    }

    // Built on the base fixture's client, which outlives it: members of a derived class are
    // destroyed before those of its base.
    std::unique_ptr<APIMisaService> adapter;
    QList<HttpRequest> sent;
};

// One invoice line of 2 × 15000 at a VAT rate of 8. Only the buyer's name is set, so the bodies
// expected below also pin what the other buyer fields default to: type "personal" and empty
// strings. The customer id is the one part that varies; `std::nullopt` must leave its key out of
// the JSON altogether.
CreateInvoiceRequest sampleRequest(std::optional<QString> customerId)
{
    InvoiceBuyer buyer;
    buyer.name = u"Lan"_s;
    return CreateInvoiceRequest{u"c-1"_s, std::move(customerId), u"REQ-1"_s, buyer,
                                {InvoiceLine{u"i1"_s, u"BM"_s, u"Bánh mì"_s, u"cái"_s, 2, 15000, 8}}};
}

TEST_F(MisaEndpoints, EachRequestAsTheServiceReadsIt)
{
    // The replies hold just enough to decode, as this test is about the requests. The `*` takes
    // the place of the channel id, including the escaped `ch%2F1`.
    service.on("GET", u"/api/misa/channels"_s, FakeReply::json(R"([{"id":"ch/1","name":"MISA"}])"));
    service.on("GET", u"/api/misa/*/items"_s, FakeReply::json(R"({"items":[]})"));
    service.on("GET", u"/api/misa/*/customers/lookup"_s, FakeReply::json(R"({"found":false})"));
    service.on("POST", u"/api/misa/*/invoices"_s, FakeReply::json(R"({"invoice":{}})"));
    const struct {
        const char* name;
        std::function<void()> call;
        QByteArray method;
        QByteArray path;
        // Kept as raw bytes so that the escaping itself is compared: the leading space of the tax
        // code must arrive as `%20`, neither trimmed nor sent as `+`.
        QByteArray rawQuery;
        QByteArray body; // compared as JSON when not empty
        // In seconds. The channel list gets 20, the catalogue and the lookup 95, and creating an
        // invoice 130.
        double timeout;
    } cases[] = {
        {"channels", [&] { await(adapter->misaChannels()); }, "GET", "/api/misa/channels", "", "", 20},
        {"catalogue, the id one segment", [&] { await(adapter->misaItems(u"ch/1"_s)); }, "GET",
         "/api/misa/ch%2F1/items", "", "", 95},
        {"lookup by tax_code, unchanged", [&] { await(adapter->misaLookup(u"ch1"_s, u" 0101243150-001"_s)); },
         "GET", "/api/misa/ch1/customers/lookup", "tax_code=%200101243150-001", "", 95},
        {"invoice with both ids", [&] { await(adapter->createInvoice(u"ch1"_s, sampleRequest(u"cu-1"_s))); }, "POST",
         "/api/misa/ch1/invoices", "",
         R"({"conversation_id":"c-1","customer_id":"cu-1","request_id":"REQ-1",)"
         R"("buyer":{"type":"personal","name":"Lan","email":"","phone":"","id_card":"","tax_id":"","company_name":"","address":""},)"
         R"("lines":[{"id":"i1","code":"BM","name":"Bánh mì","unit":"cái","quantity":2,"unit_price":15000,"vat_rate":8}]})",
         130},
        {"invoice without a customer has no customer_id key",
         [&] { await(adapter->createInvoice(u"ch1"_s, sampleRequest(std::nullopt))); }, "POST",
         "/api/misa/ch1/invoices", "",
         R"({"conversation_id":"c-1","request_id":"REQ-1",)"
         R"("buyer":{"type":"personal","name":"Lan","email":"","phone":"","id_card":"","tax_id":"","company_name":"","address":""},)"
         R"("lines":[{"id":"i1","code":"BM","name":"Bánh mì","unit":"cái","quantity":2,"unit_price":15000,"vat_rate":8}]})",
         130},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, `requests()[0]` would still be the first case's request.
        service.clearRequests();
        c.call();
        // An ASSERT rather than an EXPECT, since the next line indexes the list. It also shows
        // that one call makes one request.
        ASSERT_EQ(service.requests().size(), 1);
        const auto& request = service.requests()[0];
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.rawQuery, c.rawQuery);
        if (c.body.isEmpty()) {
            EXPECT_TRUE(request.body.isEmpty());
        } else {
            // Comparing parsed documents ignores key order and spacing, but a missing or
            // additional key still counts. A `customer_id` sent as null or as empty text would
            // therefore fail the case without a customer.
            EXPECT_EQ(QJsonDocument::fromJson(request.body), QJsonDocument::fromJson(c.body));
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        }
        EXPECT_EQ(sent.last().timeoutSeconds, c.timeout);
        EXPECT_EQ(request.header("X-Workspace-Id"), "ws-own");
    }
}

// Of the four elements, only `{"code":"X"}` is dropped, because it has no id. Element "c" has an
// id and stays, although its rate is text, its price null and its name a number: each such field
// falls back as if it were absent. The rate defaults to 10, while the explicit 0 of "b" is kept as
// 0.
TEST_F(MisaEndpoints, CatalogueItemsTakeTheirDefaults)
{
    // Has to exist before the call so that the warning about the dropped element is caught.
    ReportCapture reports;
    service.on("GET", u"/api/misa/ch1/items"_s,
               FakeReply::json(R"({"items":[{"id":"a"},{"code":"X"},)"
                               R"({"id":"b","code":"BM01","name":"Bánh","unit":"cái","price":15000,"vat_rate":0,"group":"G"},)"
                               R"({"id":"c","vat_rate":"8","price":null,"name":5}]})"));
    const QList<MisaItem> items = await(adapter->misaItems(u"ch1"_s));
    const QList<MisaItem> expected{
        {u"a"_s, std::nullopt, QString(), std::nullopt, 0, 10, std::nullopt},
        {u"b"_s, u"BM01"_s, u"Bánh"_s, u"cái"_s, 15000, 0, u"G"_s},
        {u"c"_s, std::nullopt, QString(), std::nullopt, 0, 10, std::nullopt},
    };
    EXPECT_EQ(items, expected);
    ASSERT_EQ(reports.warnings().size(), 1);
    EXPECT_EQ(reports.warnings()[0].message, u"Bỏ qua 1 phần tử không giải mã được"_s);
    EXPECT_EQ(reports.warnings()[0].extras.value(u"type"_s), u"MisaItem"_s);

    // Registering the route again replaces its reply. A body without `items` counts as an empty
    // catalogue and does not throw, unlike the strict replies further down.
    service.on("GET", u"/api/misa/ch1/items"_s, FakeReply::json(R"({})"));
    EXPECT_TRUE(await(adapter->misaItems(u"ch1"_s)).isEmpty());
}

// A field of the wrong type reads as absent here and the call still succeeds. Text "true" does not
// make `found` true, and the number 1 does not become a name. The status code is the exception: an
// integer is accepted and turned into text.
TEST_F(MisaEndpoints, LookupIsLenientAndReadsIntegerStatusCodes)
{
    const struct {
        const char* name;
        QByteArray body;
        TaxLookup expected;
        // "00" is active, and so is a lookup with no status code at all. Integer 0 becomes "0",
        // which is not padded to "00" and so counts as inactive, as "03" does.
        bool inactive;
    } cases[] = {
        {"empty object", "{}", {}, false},
        {"active", R"({"found":true,"name":"Cty A","status_code":"00","active_status":"Đang hoạt động"})",
         {true, u"Cty A"_s, {}, {}, {}, u"00"_s, u"Đang hoạt động"_s}, false},
        {"integer 0 is \"0\", inactive", R"({"found":true,"status_code":0})", {true, {}, {}, {}, {}, u"0"_s, {}}, true},
        {"found as text, name as number", R"({"found":"true","name":1,"status_code":"03"})",
         {false, {}, {}, {}, {}, u"03"_s, {}}, true},
        {"status code of another type", R"({"status_code":[1]})", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.on("GET", u"/api/misa/ch1/customers/lookup"_s, FakeReply::json(c.body));
        const TaxLookup lookup = await(adapter->misaLookup(u"ch1"_s, u"0101243150"_s));
        EXPECT_EQ(lookup, c.expected);
        EXPECT_EQ(lookup.isInactive(), c.inactive);
    }
}

// One bad part fails the whole call with an `APIError`; in the first case the valid channel "a" is
// not returned on its own. Even the lenient lookup needs an object at the top, so a list fails it.
TEST_F(MisaEndpoints, StrictRepliesFailWhole)
{
    const struct {
        const char* name;
        // Not a URL path but a tag that selects the route, the HTTP method and the adapter call
        // below.
        QByteArray path;
        QByteArray body;
    } cases[] = {
        {"a channel without a name", "channels", R"([{"id":"a","name":"A"},{"id":"b"}])"},
        {"channels not a list", "channels", R"({"id":"a","name":"A"})"},
        {"a result without invoice", "invoice", R"({"duplicate":false})"},
        {"duplicate as text", "invoice", R"({"duplicate":"true","invoice":{}})"},
        {"totals of the wrong type", "invoice", R"({"invoice":{"totals":{"sale":"1"}}})"},
        {"a lookup that is a list", "lookup", R"([])"},
    };
    // An empty list is a valid reply, so the failures below come from the shape of the data and
    // not from having no channels.
    service.on("GET", u"/api/misa/channels"_s, FakeReply::json("[]"));
    EXPECT_TRUE(await(adapter->misaChannels()).isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportCapture reports;
        const QString route = c.path == "channels" ? u"/api/misa/channels"_s
                              : c.path == "invoice" ? u"/api/misa/ch1/invoices"_s
                                                    : u"/api/misa/ch1/customers/lookup"_s;
        service.on(c.path == "invoice" ? "POST" : "GET", route, FakeReply::json(c.body));
        try {
            if (c.path == "channels")
                await(adapter->misaChannels());
            else if (c.path == "invoice")
                await(adapter->createInvoice(u"ch1"_s, sampleRequest(std::nullopt)));
            else
                await(adapter->misaLookup(u"ch1"_s, u"0101243150"_s));
            // Reached only when the call returns normally. An exception of another type is not
            // caught here and fails the test through GoogleTest.
            ADD_FAILURE() << "decoded";
        } catch (const APIError& error) {
            // Only the start of the message is fixed, so any detail after it may differ from case
            // to case.
            EXPECT_TRUE(error.message().startsWith(u"Dữ liệu trả về không đúng định dạng"_s)) << error.message().toStdString();
        }
    }

    // The counterpart of the failing cases: the totals may be incomplete. `total` is read as 5
    // while the missing `sale` stays unset, whereas a `sale` given as text failed the reply above.
    service.on("POST", u"/api/misa/ch1/invoices"_s,
               FakeReply::json(R"({"duplicate":true,"invoice":{"id":"inv-1","misa_ref_id":"R1","totals":{"total":5}}})"));
    const InvoiceResult result = await(adapter->createInvoice(u"ch1"_s, sampleRequest(std::nullopt)));
    EXPECT_EQ(result.duplicate, true);
    EXPECT_EQ(result.invoice.misaRefId, u"R1"_s);
    EXPECT_EQ(result.invoice.totals->total, 5);
    EXPECT_FALSE(result.invoice.totals->sale);
}

// The first attempt is answered with 401 and the second succeeds, so the caller sees no error.
// Both attempts must carry the same bytes, which includes the request id REQ-1.
TEST_F(MisaEndpoints, ARetriedInvoiceRepeatsItsBody)
{
    service.onSequence("POST", u"/api/misa/ch1/invoices"_s,
                       {FakeReply::json(401, R"({"message":"expired"})"), FakeReply::json(R"({"invoice":{}})")});
    await(adapter->createInvoice(u"ch1"_s, sampleRequest(u"cu-1"_s)));
    ASSERT_EQ(service.requests().size(), 2);
    EXPECT_EQ(service.requests()[0].body, service.requests()[1].body);
    // The repeat goes out with a renewed token, not with the one that was just refused.
    EXPECT_EQ(service.requests()[1].header("Authorization"), "Bearer token-2");
    // The long limit for invoices still holds on the last request observed.
    EXPECT_EQ(sent.last().timeoutSeconds, 130);
}

} // namespace
