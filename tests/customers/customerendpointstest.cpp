/*
 * Runs the HTTP customer service against a fake server and checks both directions of the traffic:
 * the query, path, headers and body that go out, and how replies and failures come back. SetUp
 * registers one canned reply per route, a test awaits a call through the CustomerService
 * interface, and last() then gives the request the server recorded. The closing test leaves HTTP
 * out and uses a small in-memory conformer to pin what the interface's default methods do when a
 * service does not override them.
 */
#include "api/apitestfixture.h"
#include "customers/apicustomerservice.h"
#include "fakes/reportcapture.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::testing::await;

namespace {

// googletest builds a new fixture object for each test, so `timeouts` starts empty and its size
// can be compared with the number of requests a test makes.
class CustomerEndpoints : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        // Runs before anything here touches `client` or `service`, which belong to the base
        // fixture.
        ApiTest::SetUp();
        adapter = std::make_unique<APICustomerService>(*client);
        client->setWorkspace(u"ws-1"_s);
        // A timeout is a client-side setting that does not show on the wire, so it is picked up
        // here from the outgoing request.
        client->setRequestObserver([this](const HttpRequest& request) { timeouts.append(request.timeoutSeconds); });
        // The middle entry has no id, so a decoded page holds c1 and c3 and raises one warning,
        // although `total` says 3.
        service.on("GET", u"/api/customers"_s,
                   FakeReply::json(R"({"data":[{"id":"c1","name":"Lan"},{"name":"no id"},{"id":"c3"}],"total":3})"));
        service.on("GET", u"/api/customers/*"_s, FakeReply::json(R"({"id":"c1","name":"Lan","conversations":[]})"));
        service.on("PUT", u"/api/customers/*"_s, FakeReply::json("{}"));
        service.on("PATCH", u"/api/customers/*/labels"_s, FakeReply::empty(204));
        service.on("POST", u"/api/customers"_s, FakeReply::json(R"({"id":"new","name":"Lan"})"));
        service.on("GET", u"/api/labels"_s, FakeReply::json(R"([{"id":"l1","name":"VIP","color":"#FF0000"}])"));
        service.on("GET", u"/api/customer-fields"_s, FakeReply::json(R"([{"id":"f1","name":"Màu","order":1}])"));
        service.on("POST", u"/api/customer-fields"_s, FakeReply::json(R"({"id":"f9","name":"Sinh nhật","type":"date"})"));
    }

    // Needs at least one recorded request, since QList::last() must not be called on an empty
    // list.
    const fakes::RecordedRequest& last() { return service.requests().last(); }

    std::unique_ptr<APICustomerService> adapter;
    CustomerService& customers() { return *adapter; }
    QList<double> timeouts;
};

// Bodies are compared as JSON values, so key order and spacing do not matter, while a missing,
// extra or differently typed key does.
QJsonValue parsed(const QByteArray& body)
{
    return json::parse(body);
}

TEST_F(CustomerEndpoints, CustomerPagesCarryTheirQueryInOrder)
{
    using Items = QList<QPair<QString, QString>>;
    // Label goes before search when both are present. The search loses spaces and tabs at its ends
    // but not a line break: "  Lan \t" goes out as Lan, "Lan\n" stays whole. When nothing is left,
    // as with " \t ", the parameter is dropped, and so is an empty label.
    const struct {
        const char* name;
        std::optional<QString> search;
        std::optional<QString> label;
        bool withLabelForm;
        Items expected;
    } cases[] = {
        {"nothing but paging", std::nullopt, std::nullopt, true, {{u"page"_s, u"1"_s}, {u"limit"_s, u"25"_s}}},
        {"no labels: between limit and search", u"  Lan \t"_s, Customer::noLabelFilter, true,
         {{u"page"_s, u"1"_s}, {u"limit"_s, u"25"_s}, {u"label"_s, u"__none__"_s}, {u"search"_s, u"Lan"_s}}},
        {"an empty label and a blank search send neither", u" \t "_s, u""_s, true,
         {{u"page"_s, u"1"_s}, {u"limit"_s, u"25"_s}}},
        {"a line break is kept", u"Lan\n"_s, std::nullopt, true,
         {{u"page"_s, u"1"_s}, {u"limit"_s, u"25"_s}, {u"search"_s, u"Lan\n"_s}}},
        {"a phone keeps its plus", u"+84901"_s, u"l 1"_s, true,
         {{u"page"_s, u"1"_s}, {u"limit"_s, u"25"_s}, {u"label"_s, u"l 1"_s}, {u"search"_s, u"+84901"_s}}},
        {"the form without a label", u"Lan"_s, std::nullopt, false,
         {{u"page"_s, u"1"_s}, {u"limit"_s, u"25"_s}, {u"search"_s, u"Lan"_s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture per case keeps the count at the one warning this case's reply causes.
        fakes::ReportCapture reports;
        // Both overloads must build the same query when no label is given, so the flag picks which
        // one a case goes through.
        const Paged<Customer> page = c.withLabelForm ? await(customers().customers(c.search, c.label, 1, 25))
                                                     : await(customers().customers(c.search, 1, 25));
        EXPECT_EQ(last().query, c.expected);
        ASSERT_EQ(page.data.size(), 2) << "the customer without an id is skipped";
        EXPECT_EQ(page.data.last().id, u"c3"_s);
        EXPECT_EQ(reports.warnings().size(), 1);
    }
    // The pairs above are already decoded, so the exact bytes need a check of their own.
    await(customers().customers(std::nullopt, std::nullopt, 1, 25));
    EXPECT_EQ(last().rawQuery, "page=1&limit=25");
    // A bare plus in a query is commonly read back as a space, which would break a phone search;
    // it has to leave as %2B. How the inner space is encoded is left open.
    await(customers().customers(u"+84 9"_s, std::nullopt, 2, 25));
    EXPECT_TRUE(last().rawQuery.contains("search=%2B84")) << last().rawQuery.constData();
}

TEST_F(CustomerEndpoints, WritesSendOnlyTheirOwnKeys)
{
    // Each body holds just the keys its call is about. In createCustomer an unset optional is left
    // out, while a set but empty one is sent: {} for the phone gives no key, u"" gives "phone":"".
    // Text goes out untrimmed, as " Lan " shows.
    const struct {
        const char* name;
        std::function<void()> call;
        QByteArray method;
        QByteArray path;
        QByteArray body;
    } cases[] = {
        {"rename", [&] { await(customers().renameCustomer(u"c1"_s, u" Lan "_s)); }, "PUT", "/api/customers/c1",
         R"({"name":" Lan "})"},
        {"clear the address", [&] { await(customers().setCustomerAddress(u"c1"_s, QString())); }, "PUT",
         "/api/customers/c1", R"({"address":""})"},
        {"custom fields, ids verbatim",
         [&] {
             // Field ids are data, not key names: Field_Two must keep its capitals and underscore.
             // The values keep their JSON types, so 3 is a number and false is sent, not dropped
             // as empty.
             await(customers().saveCustomFields(u"c1"_s, {{u"f1"_s, CustomFieldValue::text(u"A"_s)},
                                                        {u"Field_Two"_s, CustomFieldValue::number(3)},
                                                        {u"vip"_s, CustomFieldValue::flag(false)}}));
         },
         "PUT", "/api/customers/c1", R"({"custom_fields":{"f1":"A","Field_Two":3,"vip":false}})"},
        {"no labels", [&] { await(customers().setCustomerLabels(u"c1"_s, {})); }, "PATCH", "/api/customers/c1/labels",
         R"({"label_ids":[]})"},
        {"labels", [&] { await(customers().setCustomerLabels(u"c1"_s, {u"l1"_s, u"l2"_s})); }, "PATCH",
         "/api/customers/c1/labels", R"({"label_ids":["l1","l2"]})"},
        {"a name only",
         [&] { EXPECT_EQ(await(customers().createCustomer(u"Lan"_s, {}, {}, {}, {})).id, u"new"_s); }, "POST",
         "/api/customers", R"({"name":"Lan"})"},
        {"an empty phone goes out",
         [&] { await(customers().createCustomer(u"Lan"_s, u""_s, {}, u"ghi chú"_s, u"Hà Nội"_s)); }, "POST",
         "/api/customers", R"({"name":"Lan","phone":"","notes":"ghi chú","address":"Hà Nội"})"},
        {"the form without an address", [&] { await(customers().createCustomer(u"Lan"_s, {}, u"a@b.vn"_s, {})); },
         "POST", "/api/customers", R"({"name":"Lan","email":"a@b.vn"})"},
        {"a date field has no choices",
         [&] {
             // The empty list of choices is still sent, as [], unlike the unset optionals of
             // createCustomer. The type checked here is the one decoded from the reply.
             const auto def = await(customers().createCustomerField(u"Sinh nhật"_s, CustomFieldType::Date, {}));
             EXPECT_EQ(def.type, CustomFieldType::Date);
         },
         "POST", "/api/customer-fields", R"({"name":"Sinh nhật","type":"date","options":[]})"},
        {"an id with a slash is one segment", [&] { await(customers().renameCustomer(u"a/b"_s, u"X"_s)); }, "PUT",
         "/api/customers/a%2Fb", R"({"name":"X"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(last().method, c.method);
        EXPECT_EQ(last().path, c.path);
        EXPECT_EQ(parsed(last().body), parsed(c.body));
        EXPECT_EQ(last().header("Content-Type"), QByteArray("application/json"));
        EXPECT_EQ(last().header("X-Workspace-Id"), QByteArray("ws-1"));
        EXPECT_EQ(last().header("Authorization"), QByteArray("Bearer token-1"));
    }
    // One request per case: a call that sent two, or none, would put the counts apart.
    EXPECT_EQ(timeouts.size(), int(std::size(cases)));
    for (const double timeout : timeouts)
        EXPECT_EQ(timeout, 20);
}

TEST_F(CustomerEndpoints, ReadsDecodeTheirRepliesAndOneBadLabelFailsTheList)
{
    // The slash in the id must be escaped to %2F, or the path would gain a segment and name
    // another resource.
    const auto detail = await(customers().customer(u"a/b"_s));
    EXPECT_EQ(last().path, "/api/customers/a%2Fb");
    EXPECT_EQ(detail.customer.name, u"Lan"_s);
    EXPECT_EQ(await(customers().labels()), (QList<CustomerLabel>{{u"l1"_s, u"VIP"_s, u"#FF0000"_s}}));
    EXPECT_EQ(await(customers().customerFields()).size(), 1);
    // Stands before the calls below, which would add to the list.
    EXPECT_EQ(timeouts, (QList<double>{20, 20, 20}));

    // Takes the place of the reply registered in SetUp; l2 has no name, which a label requires.
    service.on("GET", u"/api/labels"_s, FakeReply::json(R"([{"id":"l1","name":"VIP"},{"id":"l2"}])"));
    fakes::ReportCapture reports;
    try {
        await(customers().labels());
        FAIL() << "one bad label must fail the list";
    } catch (const APIError& e) {
        // The request itself succeeded, so the error carries the reply's own 200 beside a message
        // about the format. Only the start of the message is pinned, because the part in brackets
        // depends on the decoder.
        EXPECT_EQ(e.status(), 200);
        EXPECT_TRUE(e.message().startsWith(u"Dữ liệu trả về không đúng định dạng ("_s)) << e.message().toStdString();
    }

    // Nothing leaves for a number JSON cannot carry.
    const qsizetype before = service.requests().size();
    // Encoding fails before the client sends, so the caller gets the EncodingError itself, not an
    // APIError, and the server's count stays where it was.
    EXPECT_THROW(await(customers().saveCustomFields(u"c1"_s, {{u"f"_s, CustomFieldValue::number(std::nan(""))}})),
                 json::EncodingError);
    EXPECT_EQ(service.requests().size(), before);
}

// A conformer with only the four operations every service must have (and creation without an address).
class MinimalService : public CustomerService {
public:
    using CustomerService::createCustomer;
    using CustomerService::customers;
    // Search terms as they arrived, which shows that the labelled form's default passes the search
    // on to the form below.
    QList<std::optional<QString>> searches;
    QList<std::optional<QString>> createdPhones;

    // Echoes the page number, so the caller can tell that it came through the default unchanged.
    QCoro::Task<Paged<Customer>> customers(std::optional<QString> search, int page, int) override
    {
        searches.append(search);
        Paged<Customer> reply;
        reply.page = page;
        co_return reply;
    }
    QCoro::Task<CustomerDetail> customer(QString) override { co_return CustomerDetail(); }
    QCoro::Task<QList<CustomerLabel>> labels() override { co_return QList<CustomerLabel>(); }
    // Has no address parameter, so an address given to the longer form cannot reach the customer
    // returned here.
    QCoro::Task<Customer> createCustomer(QString name, std::optional<QString> phone, std::optional<QString>,
                                         std::optional<QString>) override
    {
        createdPhones.append(phone);
        Customer customer;
        customer.name = name;
        co_return customer;
    }
};

// Calls go through the base reference, as a caller that knows only the interface would make them.
// The labelled list falls back to the plain one without the label, the field definitions come back
// empty, and creation drops the address without an error.
TEST(CustomerServiceDefaults, AMinimalConformerGetsEachDefault)
{
    MinimalService minimal;
    CustomerService& service = minimal;
    EXPECT_EQ(await(service.customers(u"Lan"_s, u"l1"_s, 2, 25)).page, 2);
    EXPECT_EQ(minimal.searches, (QList<std::optional<QString>>{u"Lan"_s}));
    EXPECT_TRUE(await(service.customerFields()).isEmpty());
    const Customer created = await(service.createCustomer(u"Lan"_s, u"09"_s, {}, {}, u"Hà Nội"_s));
    EXPECT_EQ(created.name, u"Lan"_s);
    EXPECT_EQ(created.address, std::nullopt);

    // The other writes have nothing to fall back on, so their defaults throw an APIError with
    // status 0, which no HTTP reply carries.
    const std::function<void()> unsupported[] = {
        [&] { await(service.saveCustomFields(u"c"_s, {})); },
        [&] { await(service.createCustomerField(u"F"_s, CustomFieldType::Text, {})); },
        [&] { await(service.setCustomerLabels(u"c"_s, {})); },
        [&] { await(service.setCustomerAddress(u"c"_s, u"x"_s)); },
        [&] { await(service.renameCustomer(u"c"_s, u"x"_s)); },
    };
    for (const auto& call : unsupported) {
        try {
            call();
            // ADD_FAILURE lets the loop go on to the remaining calls, where FAIL would leave the
            // test at the first.
            ADD_FAILURE() << "a default write succeeded";
        } catch (const APIError& e) {
            EXPECT_EQ(e.status(), 0);
            EXPECT_EQ(e.message(), u"Không hỗ trợ"_s);
        }
    }
}

} // namespace
