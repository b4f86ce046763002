/*
 * Runs the real customer and call requests against the seeded demo service and follows one
 * customer from her record to her call log and on to the audio of a recording. The recording's
 * address comes from the API, but its bytes are fetched with a plain network request, as a player
 * would do.
 */
#include "api/apitestfixture.h"
#include "calls/callendpoints.h"
#include "customers/apicustomerservice.h"
#include "fakes/demo/democalls.h"
#include "fakes/demo/demoseed.h"
#include "fakes/fakeidentity.h"
#include "fakes/reportcapture.h"

#include <QNetworkReply>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;

namespace {

class DemoCallsTest : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        // Seeding needs the service the base set-up prepares, so it comes second.
        fakes::DemoSeed::install(service, identity);
        client->setWorkspace(u"ws-own"_s);
    }

    fakes::FakeIdentity identity{service};
};

// The try-out's newest customer: its conversation from the inbox, three calls, one with a recording the
// demo service itself serves as a short WAV.
TEST_F(DemoCallsTest, TheNewestCustomerHasAConversationCallsAndAPlayableRecording)
{
    // Set up ahead of the first request; it must still be empty at the end, even after the 404
    // below.
    fakes::ReportCapture reports;
    APICustomerService customers(*client);
    const CustomerDetail detail = await(customers.customer(u"cus-040"_s));
    ASSERT_EQ(detail.conversations.size(), 1);
    EXPECT_EQ(detail.conversations.first().id, u"c-hoa"_s);

    const QList<CallLogItem> calls = await(callsapi::calls(*client, u"cus-040"_s, 50));
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls.first().statusTitle(), u"Đã gọi"_s);
    EXPECT_TRUE(calls.first().hasAudio());
    EXPECT_TRUE(await(callsapi::calls(*client, u"cus-001"_s, 50)).isEmpty());
    EXPECT_EQ(await(callsapi::calls(*client, u"cus-003"_s, 50)).size(), 1);

    const QUrl url = await(callsapi::recordingURL(*client, u"call-out-1"_s));
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    // The body is read in one go, so the event loop has to run until the reply has finished.
    ASSERT_TRUE(marovelle::testing::spinUntil([&] { return reply->isFinished(); }));
    const QByteArray wav = reply->readAll();
    EXPECT_TRUE(wav.startsWith("RIFF"));
    EXPECT_EQ(wav, fakes::DemoCalls::recording(4));
    try {
        await(callsapi::recordingURL(*client, u"call-in-1"_s));
        // Reached only when the awaited request did not throw.
        ADD_FAILURE() << "a call without a recording";
    } catch (const APIError& e) {
        EXPECT_EQ(e.status(), 404);
    }
    EXPECT_TRUE(reports.entries().isEmpty());
}

} // namespace
