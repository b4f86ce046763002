/*
 * Calls the print endpoints through the API client against a fake service, and checks what goes
 * out and which replies count as success. The service keeps each request, so a test awaits a call
 * and then inspects the latest one. The request observer set in SetUp collects the timeout of each
 * request beside that.
 */
#include "api/apitestfixture.h"
#include "api/apierror.h"
#include "printing/printendpoints.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;
using marovelle::fakes::FakeReply;

namespace {

class PrintEndpointsTest : public ApiTest {
protected:
    QList<double> timeouts;

    void SetUp() override
    {
        ApiTest::SetUp();
        client->setRequestObserver([this](const HttpRequest& request) { timeouts.append(request.timeoutSeconds); });
    }
    // Needs at least one request to have been made. A body that is not a JSON object comes back as
    // an empty object, so the comparison with the expected one fails.
    QJsonObject lastBody() const
    {
        return QJsonDocument::fromJson(service.requests().last().body).object();
    }
};

TEST_F(PrintEndpointsTest, SendsEachCallToItsPathWithItsBody)
{
    service.on("PUT", u"/api/print/devices"_s, FakeReply::json(R"({"id":"d","status":"ok"})"));
    // The * stands for the job id, so one registration serves any job.
    service.on("POST", u"/api/print/jobs/*/claim"_s, FakeReply::json("{}"));
    service.on("POST", u"/api/print/jobs/*/result"_s, FakeReply::json("{}"));

    await(printapi::registerPrintDevice(*client, u"dev-1"_s, u"Quầy"_s, u"mac"_s, false, u"1.4"_s));
    EXPECT_EQ(service.requests().last().method, "PUT");
    EXPECT_EQ(service.requests().last().path, "/api/print/devices");
    EXPECT_EQ(service.requests().last().header("Content-Type"), "application/json");
    EXPECT_EQ(lastBody(), (QJsonObject{{u"device_id"_s, u"dev-1"_s}, {u"name"_s, u"Quầy"_s}, {u"platform"_s, u"mac"_s},
                                       {u"enabled"_s, false}, {u"app_version"_s, u"1.4"_s}}));

    await(printapi::claimPrintJob(*client, u"a/b?c"_s, u"dev-1"_s));
    // The id is percent-encoded: "/" becomes %2F and "?" becomes %3F. Left as they are, they would
    // split the path or start a query.
    EXPECT_EQ(service.requests().last().path, "/api/print/jobs/a%2Fb%3Fc/claim");
    EXPECT_EQ(lastBody(), (QJsonObject{{u"device_id"_s, u"dev-1"_s}}));

    await(printapi::finishPrintJob(*client, u"job-7"_s, u"dev-1"_s, true, std::nullopt));
    EXPECT_EQ(service.requests().last().method, "POST");
    EXPECT_EQ(service.requests().last().path, "/api/print/jobs/job-7/result");
    // Without an error text the key is left out, not sent as null.
    EXPECT_EQ(lastBody(), (QJsonObject{{u"device_id"_s, u"dev-1"_s}, {u"ok"_s, true}}));

    await(printapi::finishPrintJob(*client, u"job-7"_s, u"dev-1"_s, false, u"Hết giấy"_s));
    EXPECT_EQ(lastBody(), (QJsonObject{{u"device_id"_s, u"dev-1"_s}, {u"ok"_s, false}, {u"error"_s, u"Hết giấy"_s}}));
    EXPECT_EQ(timeouts, (QList<double>{20, 20, 20, 20}));
}

TEST_F(PrintEndpointsTest, OnlyAnObjectReplyIsASuccess)
{
    struct Case {
        QByteArray body;
        int status;
        bool ok;
    };
    // A null id and unknown keys are accepted, but an id of the wrong type is not. An empty body
    // fails despite status 200, and 409 fails despite a valid object.
    const Case cases[] = {
        {"{}", 200, true},
        {R"({"id":null,"status":"queued","other":1})", 200, true},
        {"", 200, false},
        {"[]", 200, false},
        {"ok", 200, false},
        {R"({"id":5})", 200, false},
        {"{}", 409, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString() + " " + std::to_string(c.status));
        service.on("POST", u"/api/print/jobs/j/claim"_s, FakeReply{c.status, c.body, {}});
        // Only an APIError clears the flag; an exception of another type would escape the loop and
        // fail the test.
        bool ok = true;
        try {
            await(printapi::claimPrintJob(*client, u"j"_s, u"dev-1"_s));
        } catch (const APIError&) {
            ok = false;
        }
        EXPECT_EQ(ok, c.ok);
    }
}

} // namespace
