/*
 * Follows the deletion of an account from the typed e-mail to the service's answer: the rule that
 * compares the addresses, the decoding of the summary, and the DELETE request with its failures.
 * The rule and the summary are tested on plain values. The service tests share a fixture that
 * installs the standard replies and records what the client sends, and a test may replace a reply
 * before its call. Table rows are named through SCOPED_TRACE, so a failure tells which row broke.
 */
#include "account/accountdeletionrules.h"
#include "account/accountdeletionsummary.h"
#include "account/accountendpoints.h"
#include "account/apiaccountservice.h"
#include "api/apitestfixture.h"
#include "fakes/corereplies.h"
#include "fakes/reportcapture.h"

using namespace marovelle;
using namespace marovelle::testing;
using namespace marovelle::fakes;
using namespace Qt::StringLiterals;

namespace {

using Item = AccountDeletionSummary::Item;

// Case and outer whitespace are ignored on both sides, inner spaces are not. Emptiness is judged
// on the stored address as it stands: an account of "" matches nothing, while one of three spaces
// is not empty, trims to "" and so equals an empty typed text.
TEST(AccountDeletionRules, TheTypedEmailMustBeTheAccountsOwn)
{
    const struct {
        const char* name;
        QString typed;
        std::optional<QString> account;
        bool matches;
    } cases[] = {
        {"the same address", u"lan@tiembanh.vn"_s, u"lan@tiembanh.vn"_s, true},
        {"spaces, a line break and capitals", u"  Lan@TiemBanh.VN\n"_s, u"lan@tiembanh.vn"_s, true},
        {"the stored address has spaces", u"lan@tiembanh.vn"_s, u" lan@tiembanh.vn "_s, true},
        {"non-ASCII capitals", u"ĐỨC@Cửahàng.vn"_s, u"đức@cửahàng.vn"_s, true},
        {"another address", u"lan@tiembanh.com"_s, u"lan@tiembanh.vn"_s, false},
        {"inner space counts", u"lan @tiembanh.vn"_s, u"lan@tiembanh.vn"_s, false},
        {"no account e-mail, nothing typed", u""_s, std::nullopt, false},
        {"empty account e-mail, nothing typed", u""_s, u""_s, false},
        {"account of spaces, nothing typed", u""_s, u"   "_s, true},
        {"account of spaces, spaces typed", u"  "_s, u"   "_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccountDeletionRules::emailMatches(c.typed, c.account), c.matches);
    }
}

// A member that is missing, null or of the wrong type silently takes its empty value, so a "left"
// of 1.5 gives 0. An element without a name is kept as a nameless item. Only an element that
// cannot be decoded is dropped, with a warning: {"name":7} goes, its neighbour "Quán Phở" stays.
TEST(AccountDeletionSummary, DecodesLenientlyFromAnyObject)
{
    const struct {
        const char* name;
        QByteArray json;
        AccountDeletionSummary summary;
        int warnings;
    } cases[] = {
        {"the service's reply", CoreReplies::accountDeletionJson(), CoreReplies::accountDeletion(), 0},
        {"an empty object", "{}", {}, 0},
        {"nulls", R"({"transferred":null,"deleted":null,"left":null})", {}, 0},
        {"left as text, a list as an object", R"({"left":"2","transferred":{"name":"A"},"deleted":"x"})", {}, 0},
        {"left with a fraction", R"({"left":1.5})", {}, 0},
        {"an element without a name", R"({"deleted":[{},{"name":null}],"left":3})", {{}, {Item{}, Item{}}, 3}, 0},
        {"an element whose name is a number", R"({"transferred":[{"name":7},{"name":"Quán Phở"}]})",
         {{Item{u"Quán Phở"_s}}, {}, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stands before the decode, whose warnings it has to catch.
        ReportCapture reports;
        EXPECT_EQ(json::decode<AccountDeletionSummary>(c.json), c.summary);
        EXPECT_TRUE(reports.entries().size() == reports.warnings().size()) << "only warnings";
        // An ASSERT, since first() below must not run on an empty list.
        ASSERT_EQ(reports.warnings().size(), c.warnings);
        if (c.warnings) {
            const ReportCapture::Entry warning = reports.warnings().first();
            EXPECT_EQ(warning.message, u"Bỏ qua 1 phần tử không giải mã được"_s);
            EXPECT_EQ(warning.extras.value(u"key"_s), u"transferred"_s);
            EXPECT_EQ(warning.extras.value(u"type"_s), u"Item"_s);
        }
    }
}

class AccountServiceTest : public ApiTest {
protected:
    void SetUp() override
    {
        // The base goes first, as the next lines use its service and client.
        ApiTest::SetUp();
        CoreReplies::install(service);
        client->setRequestObserver([this](const HttpRequest& request) { sent.append(request); });
    }
    // The client's own view of its requests, needed for the time limit, which is checked here and
    // not on the service's recording.
    QList<HttpRequest> sent;
};

// The address travels with its spaces and capitals: the trimming and case folding of emailMatches
// are not applied to what is sent.
TEST_F(AccountServiceTest, DeletesWithTheEmailAsTypedAndALongTimeLimit)
{
    client->setWorkspace(u"ws-own"_s);
    APIAccountService accounts(*client);
    const AccountDeletionSummary summary = await(accounts.deleteAccount(u" Lan@TiemBanh.vn "_s));
    EXPECT_EQ(summary, CoreReplies::accountDeletion());

    // Exactly one request: a deletion must not be sent twice, and first() needs an entry.
    ASSERT_EQ(service.requests().size(), 1);
    const RecordedRequest& request = service.requests().first();
    EXPECT_EQ(request.method, "DELETE");
    EXPECT_EQ(request.path, "/api/account");
    EXPECT_EQ(request.rawQuery, "");
    EXPECT_EQ(request.body, R"({"confirm_email":" Lan@TiemBanh.vn "})");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Authorization"), "Bearer token-1");
    EXPECT_EQ(request.header("X-Workspace-Id"), "ws-own");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().timeoutSeconds, 120);
}

// An unreadable reply fails with the status it came with, so the last two rows expect an error
// with status 200. Their messages are compared only up to the opening bracket, after which the
// details vary.
TEST_F(AccountServiceTest, FailuresArriveAsTheServicesErrors)
{
    const struct {
        const char* name;
        FakeReply reply;
        int status;
        QString messageStart;
    } cases[] = {
        {"refused", FakeReply::json(409, R"({"message":"Email xác nhận không đúng"})"), 409,
         u"Email xác nhận không đúng"_s},
        {"a list is no summary", FakeReply::json("[]"), 200, u"Dữ liệu trả về không đúng định dạng ("_s},
        {"no JSON at all", FakeReply::json("xoá xong"), 200, u"Dữ liệu trả về không đúng định dạng ("_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.on("DELETE", u"/api/account"_s, c.reply);
        // Stays empty when nothing is thrown, so the ASSERT below fails the row before the error
        // is read.
        std::optional<APIError> error;
        try {
            await(accountapi::deleteAccount(*client, u"lan@tiembanh.vn"_s));
        } catch (const APIError& e) {
            error = e;
        }
        ASSERT_TRUE(error);
        EXPECT_EQ(error->status(), c.status);
        EXPECT_TRUE(error->message().startsWith(c.messageStart)) << error->message().toStdString();
    }
}

} // namespace
