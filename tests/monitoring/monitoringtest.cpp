/*
 * Follows error reports from the reporting calls through the crash report client to a fake
 * collector, and checks the JSON events that arrive there. Monitoring::start connects the
 * process-wide ErrorReporting to a client; after that, reports, warnings, breadcrumbs and direct
 * captures end up as events carrying the user and tags set so far. Because ErrorReporting is
 * shared by the whole process, the fixture disconnects it after each test. Sending is
 * asynchronous, so tests wait for a number of events before they read any.
 */
#include "api/apierror.h"
#include "fakes/crashcollector.h"
#include "foundation/errorreporting.h"
#include "monitoring/crashreportclient.h"
#include "monitoring/monitoring.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <thread>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;

namespace {

class MonitoringTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.start()); }

    void TearDown() override
    {
        // Disconnect first, so no new report can start a post, then wait for those under way while
        // the network manager and the service still exist.
        ErrorReporting::install({});
        spinUntil([&] { return client->postsInFlight() == 0; });
    }

    MonitoringConfig config() const { return {collector.endpoint().toString(), u"2.3.1"_s, u"45"_s}; }

    // The one event that a report produced at the collector.
    QJsonObject received(int total = 1)
    {
        EXPECT_TRUE(collector.waitForEvents(total));
        const auto events = collector.events();
        return events.isEmpty() ? QJsonObject() : events.last();
    }

    static QJsonObject tags(const QJsonObject& event) { return event.value(u"tags"_s).toObject(); }

    fakes::FakeService service;
    // Built from the service, which must be declared before it. The client comes last and so gives
    // up its hold on the network manager before that is destroyed.
    fakes::CrashCollector collector{service};
    QNetworkAccessManager network;
    std::shared_ptr<CrashReportClient> client = std::make_shared<CrashReportClient>(network);
};

} // namespace

TEST(MonitoringStripQuery, KeepsOnlyWhatComesBeforeTheFirstQuestionMark)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {u"https://api.vn/api/conversations?page=2&token=abc"_s, u"https://api.vn/api/conversations"_s},
        {u"https://cdn.vn/a.jpg?sig=1#frag"_s, u"https://cdn.vn/a.jpg"_s},
        {u"https://cdn.vn/a.jpg#frag"_s, u"https://cdn.vn/a.jpg#frag"_s},
        {u"https://cdn.vn/a.jpg"_s, u"https://cdn.vn/a.jpg"_s},
        {u"https://cdn.vn/a?b?c"_s, u"https://cdn.vn/a"_s},
        // A text that starts with its query leaks none of it.
        {u"?token=secret"_s, u""_s},
        {u"?"_s, u""_s},
        {u""_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(Monitoring::stripQuery(c.in), c.out);
    }
}

TEST(MonitoringReleaseName, JoinsIdentifierVersionAndBuild)
{
    const QString id = QString::fromUtf16(Monitoring::applicationId);
    EXPECT_EQ(Monitoring::releaseName({u"x"_s, u"2.3.1"_s, u"45"_s}), id + u"@2.3.1+45"_s);
    // A missing build number and a missing version each become 0, so a release name has all its
    // parts.
    EXPECT_EQ(Monitoring::releaseName({u"x"_s, u"2.3.1"_s, std::nullopt}), id + u"@2.3.1+0"_s);
    EXPECT_EQ(Monitoring::releaseName({u"x"_s, std::nullopt, std::nullopt}), id + u"@0+0"_s);
    const MonitoringConfig built = MonitoringConfig::fromBuild();
    EXPECT_FALSE(built.shortVersion.value_or(QString()).isEmpty());
    EXPECT_FALSE(built.buildNumber.value_or(QString()).isEmpty());
}

TEST_F(MonitoringTest, WithoutAUsableEndpointNothingLeavesTheProcess)
{
    const struct {
        const char* name;
        std::optional<QString> endpoint;
    } cases[] = {
        {"no endpoint", std::nullopt},
        {"empty endpoint", u""_s},
        {"not a URL", u"http://exa mple"_s},
        {"plain http to another machine", u"http://crash.example.vn/events"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto off = std::make_shared<CrashReportClient>(network);
        EXPECT_FALSE(Monitoring::start(off, {c.endpoint, u"1.0"_s, u"1"_s}));
        EXPECT_FALSE(off->isRunning());
        Monitoring::setUser(*off, u"user-1"_s, u"ws-1"_s);
        // Both ways in are tried: through the process-wide ErrorReporting, and further down
        // straight at the client that refused to start.
        ErrorReporting::report(APIError(500, u"Lỗi máy chủ"_s), u"ChatViewModel.send"_s);
        ErrorReporting::warn(u"Bỏ qua 2 phần tử không giải mã được"_s);
        EXPECT_FALSE(off->captureError(ReportedMessage(u"direct"_s)));
        // Gives a post that was queued by mistake the chance to go out before the next case.
        QCoreApplication::processEvents();
    }

    // Had anything been sent, it would reach the collector before this marker does.
    ASSERT_TRUE(Monitoring::start(client, config()));
    ErrorReporting::warn(u"marker"_s);
    const QJsonObject marker = received();
    // One event means that none of the four cases sent anything. The checks after it show that the
    // user and workspace set on the clients that never started did not carry over to this one.
    EXPECT_EQ(collector.events().size(), 1);
    EXPECT_EQ(marker.value(u"exception"_s)[u"values"_s][0][u"value"_s].toString(), u"marker"_s);
    EXPECT_FALSE(marker.contains(u"user"_s));
    EXPECT_FALSE(tags(marker).contains(u"workspace"_s));
}

TEST_F(MonitoringTest, AReportedErrorBecomesAnEventWithTagsAndContext)
{
    ASSERT_TRUE(Monitoring::start(client, config()));
    // No workspace is chosen here, and the tag then reads "-".
    Monitoring::setUser(*client, u"user-7"_s, std::nullopt);
    // Of these keys only path, status and type become tags, with exact case, so Path does not. The
    // where passed as an argument wins over the one in the list, for the tag and for the context.
    ErrorReporting::report(APIError(500, u"Máy chủ đang bận"_s), u"ChatViewModel.send"_s,
                           {{u"where"_s, u"ignored"_s},
                            {u"path"_s, u"/api/conversations/c1/messages"_s},
                            {u"status"_s, u"500"_s},
                            {u"type"_s, u"Message"_s},
                            {u"Path"_s, u"differs in case"_s},
                            {u"conversation_id"_s, u"c1"_s}});
    const QJsonObject event = received();

    EXPECT_EQ(event.value(u"release"_s).toString(), QString::fromUtf16(Monitoring::applicationId) + u"@2.3.1+45"_s);
    EXPECT_EQ(event.value(u"environment"_s).toString(), u"production"_s);
    EXPECT_EQ(event.value(u"level"_s).toString(), u"error"_s);
    EXPECT_FALSE(event.contains(u"fingerprint"_s));
    EXPECT_EQ(event.value(u"event_id"_s).toString().size(), 32);
    EXPECT_EQ(event.value(u"user"_s).toObject(), (QJsonObject{{u"id"_s, u"user-7"_s}}));

    const QJsonObject expectedTags{{u"where"_s, u"ChatViewModel.send"_s},
                                   {u"path"_s, u"/api/conversations/c1/messages"_s},
                                   {u"status"_s, u"500"_s},
                                   {u"type"_s, u"Message"_s},
                                   {u"workspace"_s, u"-"_s}};
    EXPECT_EQ(tags(event), expectedTags);
    const QJsonObject app = event.value(u"contexts"_s)[u"app"_s].toObject();
    // Six entries: where, path, status, type, Path and conversation_id. The two spellings of path
    // stay apart, and where is there once, with the argument's value.
    EXPECT_EQ(app.size(), 6);
    EXPECT_EQ(app.value(u"where"_s).toString(), u"ChatViewModel.send"_s);
    EXPECT_EQ(app.value(u"Path"_s).toString(), u"differs in case"_s);
    EXPECT_EQ(app.value(u"conversation_id"_s).toString(), u"c1"_s);

    // The error's own text is the exception; the where-tag travels as a tag, not glued to the message.
    const QJsonObject exception = event.value(u"exception"_s)[u"values"_s][0].toObject();
    EXPECT_EQ(exception.value(u"value"_s).toString(), u"Máy chủ đang bận"_s);
    EXPECT_EQ(exception.value(u"type"_s).toString(), u"APIError"_s);
}

TEST_F(MonitoringTest, AWarningIsGroupedByItsFirstSixtyCharactersAndType)
{
    ASSERT_TRUE(Monitoring::start(client, config()));
    // 100 characters, each a base letter with two combining marks: 60 characters are 180 code units.
    QString message;
    // Each round adds one visible character made of 3 code units. A limit counted in code units
    // would cut after 20 characters; counted in characters it cuts at 60 × 3 = 180.
    for (int i = 0; i < 100; ++i)
        message += u"e\u0302\u0323"_s;
    ErrorReporting::warn(message, {{u"type"_s, u"Paged<Conversation>"_s}, {u"skipped"_s, u"3"_s}});
    ErrorReporting::warn(u"Bỏ qua 1 phần tử không giải mã được"_s, {});

    ASSERT_TRUE(collector.waitForEvents(2));
    const auto events = collector.events();
    const QJsonObject first = events[0];
    EXPECT_EQ(first.value(u"level"_s).toString(), u"warning"_s);
    // Only the fingerprint is shortened; the exception further down still carries the whole
    // message. The second element keeps warnings with the same text but different types apart.
    EXPECT_EQ(first.value(u"fingerprint"_s).toArray(),
              (QJsonArray{message.left(180), u"Paged<Conversation>"_s}));
    // The skipped count is not among the keys that become tags.
    EXPECT_EQ(tags(first), (QJsonObject{{u"type"_s, u"Paged<Conversation>"_s}}));
    EXPECT_EQ(first.value(u"exception"_s)[u"values"_s][0][u"value"_s].toString(), message);
    EXPECT_EQ(first.value(u"exception"_s)[u"values"_s][0][u"type"_s].toString(), u"ReportedMessage"_s);

    const QJsonObject second = events[1];
    // Shorter than sixty characters, so the text is used whole. Without a type the second element
    // is an empty string and is not left out.
    EXPECT_EQ(second.value(u"fingerprint"_s).toArray(),
              (QJsonArray{u"Bỏ qua 1 phần tử không giải mã được"_s, u""_s}));
    EXPECT_TRUE(tags(second).isEmpty());
    EXPECT_TRUE(second.value(u"contexts"_s)[u"app"_s].toObject().isEmpty());
}

TEST_F(MonitoringTest, TheWorkspaceTagFollowsSelectionsAndSurvivesASignOut)
{
    ASSERT_TRUE(Monitoring::start(client, config()));
    Monitoring::setUser(*client, u"user-1"_s, u"ws-9"_s);
    ErrorReporting::warn(u"one"_s);
    QJsonObject event = received(1);
    EXPECT_EQ(event.value(u"user"_s)[u"id"_s].toString(), u"user-1"_s);
    EXPECT_EQ(tags(event).value(u"workspace"_s).toString(), u"ws-9"_s);

    // Signing out clears the user, but the workspace passed along with no user is ignored: the tag
    // keeps ws-9 and does not become ws-other.
    Monitoring::setUser(*client, std::nullopt, u"ws-other"_s);
    ErrorReporting::warn(u"two"_s);
    event = received(2);
    EXPECT_FALSE(event.contains(u"user"_s));
    EXPECT_EQ(tags(event).value(u"workspace"_s).toString(), u"ws-9"_s);
}

TEST_F(MonitoringTest, URLQueriesNeverLeaveInBreadcrumbsOrRequests)
{
    ASSERT_TRUE(Monitoring::start(client, config()));
    client->addBreadcrumb({{}, u"http"_s, {}, {{u"url"_s, u"https://api.vn/api/me?id_token=SECRET"_s}, {u"method"_s, u"GET"_s}}});
    // A url entry that is not text has no query to strip and has to pass through unchanged.
    client->addBreadcrumb({{}, u"http"_s, {}, {{u"url"_s, 42}}});
    client->addBreadcrumb({{}, u"ui"_s, u"opened chat"_s, {}});
    // The request carries the secret twice, in its URL and in a separate query string. The event
    // must keep only the stripped URL and no query field at all.
    client->captureError(MessageError(u"Không gửi được"_s), [](CrashScope& scope) {
        scope.setRequest({u"https://cdn.vn/a.jpg?X-Signature=SECRET#part"_s, u"X-Signature=SECRET"_s});
    });
    const QJsonObject event = received();
    // Searching the whole serialized event also catches a secret in a field that no other check
    // reads.
    EXPECT_FALSE(QJsonDocument(event).toJson().contains("SECRET"));
    EXPECT_EQ(event.value(u"request"_s).toObject(), (QJsonObject{{u"url"_s, u"https://cdn.vn/a.jpg"_s}}));

    const QJsonArray crumbs = event.value(u"breadcrumbs"_s)[u"values"_s].toArray();
    ASSERT_EQ(crumbs.size(), 3);
    EXPECT_EQ(crumbs[0][u"data"_s].toObject(),
              (QJsonObject{{u"url"_s, u"https://api.vn/api/me"_s}, {u"method"_s, u"GET"_s}}));
    EXPECT_EQ(crumbs[1][u"data"_s][u"url"_s].toInt(), 42);
    EXPECT_EQ(crumbs[2][u"message"_s].toString(), u"opened chat"_s);
}

TEST_F(MonitoringTest, KeepsTheLatestHundredBreadcrumbs)
{
    ASSERT_TRUE(Monitoring::start(client, config()));
    for (int i = 0; i < 130; ++i)
        client->addBreadcrumb({{}, u"ui"_s, QString::number(i), {}});
    client->captureError(MessageError(u"x"_s));
    const QJsonArray crumbs = received().value(u"breadcrumbs"_s)[u"values"_s].toArray();
    ASSERT_EQ(crumbs.size(), 100);
    // 130 were added and 100 are kept, so numbers 0 to 29 are dropped and the list runs from 30 to
    // 129 in order.
    EXPECT_EQ(crumbs.first()[u"message"_s].toString(), u"30"_s);
    EXPECT_EQ(crumbs.last()[u"message"_s].toString(), u"129"_s);
}

TEST_F(MonitoringTest, ReportsFromManyThreadsAllArrive)
{
    ASSERT_TRUE(Monitoring::start(client, config()));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value, because the loop variable moves on while the
        // thread runs.
        threads.emplace_back([t] {
            for (int i = 0; i < 5; ++i)
                ErrorReporting::report(MessageError(u"lỗi %1-%2"_s.arg(t).arg(i)), u"Worker.run"_s,
                                       {{u"type"_s, u"Job"_s}});
        });
    }
    // Joining blocks this thread without running its event loop, so a report must return without
    // waiting for this thread. Otherwise neither side would get any further.
    for (auto& thread : threads)
        thread.join();
    ASSERT_TRUE(collector.waitForEvents(20));
    // The 4 × 5 messages all differ, so 20 distinct values mean that none was lost and another
    // sent twice in its place.
    QSet<QString> values;
    for (const QJsonObject& event : collector.events())
        values.insert(event.value(u"exception"_s)[u"values"_s][0][u"value"_s].toString());
    EXPECT_EQ(values.size(), 20);
}
