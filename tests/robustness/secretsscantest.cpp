// Everything the process writes to its log or sends as a crash report, with every logging category on, across
// the flows that handle secrets: no password, ID or refresh token, gateway token or PBX password may show up.
#include "calls/pbxendpoints.h"
#include "fakes/crashcollector.h"
#include "fakes/fakegateway.h"
#include "foundation/errorreporting.h"
#include "monitoring/crashreportclient.h"
#include "monitoring/monitoring.h"
#include "realtime/clientrun.h"
#include "realtime/realtimeendpoints.h"
#include "session/sessionflowfixture.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMutex>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Messages may come from any thread (the thread pool, the network stack's own threads).
QMutex capturedLock;
QStringList captured;

void capture(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    const QMutexLocker locker(&capturedLock);
    captured.append(QString::fromUtf8(context.category ? context.category : "") + u": "_s + message);
}

class SecretsScanTest : public SessionFlowTest {
protected:
    void SetUp() override
    {
        {
            const QMutexLocker locker(&capturedLock);
            captured.clear();
        }
        QLoggingCategory::setFilterRules(u"*.debug=true"_s);
        previousHandler = qInstallMessageHandler(capture);
        SessionFlowTest::SetUp();
        ASSERT_TRUE(gateway.start());
        ASSERT_TRUE(Monitoring::start(crashClient, {collector.endpoint().toString(), u"1.0"_s, u"1"_s}));
    }

    void TearDown() override
    {
        SessionFlowTest::TearDown();
        ErrorReporting::install({});
        spinUntil([&] { return crashClient->postsInFlight() == 0; });
        qInstallMessageHandler(previousHandler);
        QLoggingCategory::setFilterRules(QString());
    }

    // Every secret the fakes know of so far, as typed and as it would look inside a URL or a form.
    void collectSecrets()
    {
        QStringList known = identity.issuedSecrets();
        known << fakes::CoreReplies::realtimeToken() << fakes::CoreReplies::pbxPassword()
              << fakes::CoreReplies::rotatedPbxPassword();
        for (const QString& secret : known) {
            secrets.insert(secret);
            secrets.insert(QString::fromLatin1(QUrl::toPercentEncoding(secret)));
        }
    }

    // A failure the way a feature reports it: the error with its request's place.
    void reportFailure(const std::exception& error, const QString& where)
    {
        ErrorReporting::report(error, where);
        ++reports;
    }

    QtMessageHandler previousHandler = nullptr;
    fakes::FakeGateway gateway;
    fakes::CrashCollector collector{service};
    std::shared_ptr<CrashReportClient> crashClient = std::make_shared<CrashReportClient>(network);
    QSet<QString> secrets;
    int reports = 0;
};

} // namespace

TEST_F(SecretsScanTest, NoSecretReachesTheLogOrACrashReport)
{
    identity.linkProvider(fakes::CoreReplies::userId(), email(), u"google.com"_s);

    // Sign-in with the password, then the gateway and PBX credentials as the hub and the call engine fetch them.
    signIn();
    collectSecrets();
    RealtimeCredentials realtime = await(realtimeapi::credentials(session->api(), u"5"_s));
    qDebug() << realtime; // the record's own debug output redacts its token
    const PbxCredentials pbx = await(callsapi::pbxCredentials(session->api()));
    const PbxCredentials rotated = await(callsapi::rotatePbxCredentials(session->api()));
    qDebug() << pbx << rotated;

    // A gateway connection (the token travels in the connect URL), then one the gateway refuses.
    realtime.wsAddr = gateway.address();
    {
        ClientRun run;
        run.start(realtime, clock);
        ASSERT_TRUE(spinUntil([&] { return run->calls.contains(u"open"_s); }));
        run.cancel();
        ASSERT_TRUE(spinUntil([&] { return run->ended; }));
    }
    gateway.setFirstFrame(fakes::FakeGateway::refusalFrame(1002, u"token invalid"_s));
    {
        ClientRun run;
        run.start(realtime, clock);
        ASSERT_TRUE(spinUntil([&] { return run->ended; }));
        ASSERT_TRUE(run->error.has_value());
        reportFailure(*run->error, u"RealtimeHub.run"_s);
    }

    // The ID token expires: the next request refreshes it first; a forced refresh as after a 401.
    const int refreshes = identity.refreshCount();
    clock.advance(2h);
    (void)await(realtimeapi::credentials(session->api(), u"5"_s));
    (void)await(identityClient->idToken(true));
    EXPECT_GE(identity.refreshCount(), refreshes + 2);

    // A request the service refuses, reported as the feature would.
    service.on("GET", u"/api/pbx/credentials"_s, fakes::FakeReply::json(503, R"({"error":"unavailable"})"));
    try {
        (void)await(callsapi::pbxCredentials(session->api()));
        ADD_FAILURE() << "the refused request succeeded";
    } catch (const std::exception& error) {
        reportFailure(error, u"CallEngine.configure"_s);
    }

    session->signOut();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));

    // The browser sign-in (Google: code, PKCE, token exchange, the identity service), and out again.
    await(session->signInWithGoogle());
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedIn));
    session->signOut();
    ASSERT_TRUE(reachesPhase(Session::Phase::SignedOut));
    ASSERT_TRUE(collector.waitForEvents(reports));
    ASSERT_TRUE(spinUntil([&] { return crashClient->postsInFlight() == 0; }));
    collectSecrets();

    QStringList output;
    {
        const QMutexLocker locker(&capturedLock);
        output = captured;
    }
    const QList<QJsonObject> events = collector.events();
    // The scan means something only when both channels carried the flows' messages.
    ASSERT_TRUE(std::any_of(output.cbegin(), output.cend(), [](const QString& line) {
        return line.startsWith(u"marovelle.api: "_s);
    })) << "no debug output of the API client was captured";
    for (const QJsonObject& event : events)
        output.append(QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)));

    for (const QString& secret : std::as_const(secrets))
        for (const QString& line : std::as_const(output))
            EXPECT_FALSE(line.contains(secret)) << "secret " << secret.toStdString() << " in: " << line.toStdString();
}
