#include "apitestfixture.h"

#include "foundation/cancellation.h"
#include "foundation/clock.h"
#include "foundation/errorreporting.h"
#include "media/mediadownload.h"

#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>

using namespace marovelle;
using namespace marovelle::testing;
using namespace marovelle::fakes;
using namespace Qt::StringLiterals;

namespace {

struct Thing {
    QString id;
    QDateTime createdAt;
    bool operator==(const Thing&) const = default;
    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &Thing::id), json::field("createdAt", &Thing::createdAt)};
    }
};

struct Report {
    QString message;
    Extras extras;
};

class TransportTest : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        ErrorReporting::install([this](const std::exception*, const QString& message, const Extras& extras) {
            reports.append({message, extras});
        });
    }
    void TearDown() override { ErrorReporting::install(nullptr); }

    // Runs one call and returns the APIError it ended with.
    template<typename T = Thing>
    std::optional<APIError> errorOf(QCoro::Task<T>&& call)
    {
        try {
            await(std::move(call));
        } catch (const APIError& e) {
            return e;
        }
        return std::nullopt;
    }

    QList<Report> reports;
};

} // namespace

TEST_F(TransportTest, StatusesAndFailuresBecomeTheirMessages)
{
    const struct {
        const char* name;
        FakeReply reply;
        qint64 status;
        QString message;
    } cases[] = {
        {"service text", FakeReply::json(500, R"({"message":"Cửa hàng đang bảo trì"})"), 500, u"Cửa hàng đang bảo trì"_s},
        {"empty service text", FakeReply::json(500, R"({"message":""})"), 500, u""_s},
        {"html body", FakeReply{404, "<html>Not found</html>", {}, 0, {}}, 404, u"Lỗi máy chủ (404)"_s},
        {"empty body", FakeReply::empty(404), 404, u"Lỗi máy chủ (404)"_s},
        {"array body", FakeReply::json(404, "[]"), 404, u"Lỗi máy chủ (404)"_s},
        {"object without message", FakeReply::json(404, R"({"error":"x"})"), 404, u"Lỗi máy chủ (404)"_s},
        {"numeric message", FakeReply::json(404, R"({"message":3})"), 404, u"Lỗi máy chủ (404)"_s},
        {"null message", FakeReply::json(404, R"({"message":null})"), 404, u"Lỗi máy chủ (404)"_s},
        {"bare string body", FakeReply::json(422, R"("message")"), 422, u"Lỗi máy chủ (422)"_s},
        {"dropped connection", FakeReply::drop(), 0, u"Không kết nối được máy chủ"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.on("GET", u"/api/thing"_s, c.reply);
        const auto error = errorOf(client->json<Thing>(u"GET"_s, u"/thing"_s));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->status(), c.status);
        EXPECT_EQ(error->message(), c.message);
    }
    EXPECT_TRUE(reports.isEmpty()) << "only undecodable replies are reported by the transport";
}

TEST_F(TransportTest, AReplyThatIsNotHttpIsInvalid)
{
    // A base URL of another scheme yields a reply without any HTTP status.
    HttpRequest request;
    request.url = QUrl(u"data:application/json,%7B%7D"_s);
    request.method = "GET";
    const auto error = errorOf(client->send<EmptyResponse>(request));
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, APIError(0, u"Phản hồi không hợp lệ"_s));
}

TEST_F(TransportTest, AServerThatCannotBeReachedIsANetworkError)
{
    const QUrl closed = service.baseUrl();
    service.close();
    APIClient offline(closed, tokens, network);
    const auto error = errorOf(offline.json<Thing>(u"GET"_s, u"/thing"_s));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isNetwork());
    EXPECT_EQ(error->message(), u"Không kết nối được máy chủ"_s);
}

TEST_F(TransportTest, ATimeoutIsItsOwnErrorAndNotACancellation)
{
    // The limit counts silence: 20 s after the request went out, not a moment before.
    ManualClock clock;
    client->setTimeLimitClock(&clock);
    service.on("GET", u"/api/slow"_s, FakeReply::never());
    std::optional<APIError> error;
    bool ended = false;
    CancelScope scope;
    scope.launch([&]() -> QCoro::Task<> {
        try {
            co_await client->json<Thing>(u"GET"_s, u"/slow"_s);
        } catch (const APIError& e) {
            error = e;
        }
        ended = true;
    });
    ASSERT_TRUE(service.waitForRequests(1));

    clock.advance(std::chrono::milliseconds(19999));
    ASSERT_EQ(clock.sleepers(), 1) << "the limit ended early";
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(spinUntil([&] { return ended; }));
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, APIError(0, u"Hết thời gian chờ, kiểm tra kết nối mạng"_s));
    EXPECT_EQ(clock.sleepers(), 0);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(TransportTest, CancellingTheScopeAbortsTheRequestInFlight)
{
    service.on("GET", u"/api/slow"_s, FakeReply::never());
    enum { Running, Cancelled, Other } ending = Running;
    CancelScope scope;
    scope.launch([&]() -> QCoro::Task<> {
        try {
            co_await client->json<Thing>(u"GET"_s, u"/slow"_s);
            ending = Other;
        } catch (const CancelledError&) {
            ending = Cancelled;
        } catch (...) {
            ending = Other;
        }
    });
    ASSERT_TRUE(service.waitForRequests(1));
    ASSERT_TRUE(spinUntil([&] { return service.openConnections() == 1; }));

    scope.cancel();
    EXPECT_TRUE(spinUntil([&] { return ending != Running; }));
    EXPECT_EQ(ending, Cancelled);
    EXPECT_TRUE(spinUntil([&] { return service.openConnections() == 0; })) << "the connection must be closed";
    EXPECT_TRUE(reports.isEmpty());
}

// A network manager that shows the test every reply it makes.
class WatchedNetwork : public QNetworkAccessManager {
public:
    std::function<void(QNetworkReply*)> made;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* body) override
    {
        QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, body);
        if (made)
            made(reply);
        return reply;
    }
};

TEST_F(TransportTest, AWaitCancelledWhileItsRefusalArrivesEndsWithoutAWarningOfQt)
{
    // A refusal reaches the reply as several events (its status, then its error): the scope is cancelled
    // between them, as when a screen goes while its answer is on the way in. Qt 6.4 warns ("Internal
    // problem, this method must only be called once") when a reply is given a second error. Both waits on
    // the network: a request of the API and a picture's download.
    static QStringList warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                warnings.append(text);
        });
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    service.on("GET", u"/api/thing"_s, FakeReply::json(404, R"({"message":"Không tìm thấy"})"));
    service.on("GET", u"/media/gone.png"_s, FakeReply::empty(404));
    WatchedNetwork watched;
    APIClient api(service.baseUrl(), tokens, watched);
    const struct {
        const char* name;
        std::function<QCoro::Task<>()> wait;
    } cases[] = {
        {"an API request", [&]() -> QCoro::Task<> { co_await api.json<Thing>(u"GET"_s, u"/thing"_s); }},
        {"a picture", [&]() -> QCoro::Task<> {
             co_await downloadMedia(watched, service.baseUrl().resolved(QUrl(u"/media/gone.png"_s)), 1000);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        CancelScope scope;
        QPointer<QNetworkReply> made;
        watched.made = [&](QNetworkReply* reply) {
            made = reply;
            QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&scope] { scope.cancel(); });
        };
        enum { Running, Cancelled, Other } ending = Running;
        scope.launch([&]() -> QCoro::Task<> {
            try {
                co_await c.wait();
                ending = Other;
            } catch (const CancelledError&) {
                ending = Cancelled;
            } catch (...) {
                ending = Other;
            }
        });
        ASSERT_TRUE(spinUntil([&] { return ending != Running; }));
        EXPECT_EQ(ending, Cancelled);
        // Until the reply is gone: nothing it had been sent is left to arrive.
        ASSERT_TRUE(spinUntil([&] { return made.isNull(); }));
        EXPECT_EQ(warnings, QStringList());
    }
}

TEST_F(TransportTest, ARequestOfADestroyedOwnerNeverTouchesIt)
{
    struct Owner {
        explicit Owner(APIClient& c) : client(c) {}
        APIClient& client;
        QString result;
        std::shared_ptr<bool> ended = std::make_shared<bool>(false); // outlives the owner
        CancelScope scope;
        void load()
        {
            scope.launch([this, ended = ended]() -> QCoro::Task<> {
                const auto markEnded = qScopeGuard([ended] { *ended = true; });
                const Thing thing = co_await client.json<Thing>(u"GET"_s, u"/slow"_s);
                result = thing.id;
            });
        }
    };
    ReplyGate late;
    service.on("GET", u"/api/slow"_s,
               FakeReply::json(R"({"id":"late","created_at":"2024-05-01T10:00:00Z"})").heldBy(late));
    auto owner = std::make_unique<Owner>(*client);
    owner->load();
    const std::shared_ptr<bool> ended = owner->ended;
    ASSERT_TRUE(late.waitForArrivals(1));
    owner.reset();
    // The reply comes after the owner is gone, and the work ends without writing into the freed owner
    // (AddressSanitizer watches).
    late.release();
    ASSERT_TRUE(spinUntil([&] { return *ended; }));
    EXPECT_TRUE(service.waitUntilDisconnected()) << "the request went away with its owner";
}

TEST_F(TransportTest, ACancelledRequestWhoseNetworkManagerIsGoneEndsQuietly)
{
    // The owner goes with its network manager (as a screen's harness or the app at exit does): the request
    // was cancelled, but its wait resumes from the event loop only after the manager, and the replies it
    // owned, are deleted.
    service.on("GET", u"/api/slow"_s, FakeReply::never());
    auto ownNetwork = std::make_unique<QNetworkAccessManager>();
    auto ownClient = std::make_unique<APIClient>(service.baseUrl(), tokens, *ownNetwork);
    bool ended = false;
    auto scope = std::make_unique<CancelScope>();
    scope->launch([&, api = ownClient.get()]() -> QCoro::Task<> {
        const auto markEnded = qScopeGuard([&] { ended = true; });
        co_await api->json<Thing>(u"GET"_s, u"/slow"_s);
    });
    ASSERT_TRUE(service.waitForRequests(1));
    scope.reset();
    ownClient.reset();
    ownNetwork.reset();
    ASSERT_TRUE(spinUntil([&] { return ended; })); // AddressSanitizer watches the reply going
}

TEST_F(TransportTest, AnUndecodableReplyIsReportedOnceWithItsExtras)
{
    service.on("GET", u"/api/thing"_s, FakeReply::json(R"({"id":5,"created_at":"2024-05-01T10:00:00Z"})"));
    const auto error = errorOf(client->json<Thing>(u"GET"_s, u"/thing"_s));
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, APIError(200, u"Dữ liệu trả về không đúng định dạng (id (typeMismatch String))"_s));

    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].message, u"APIClient.decode: Dữ liệu trả về không đúng định dạng (id (typeMismatch String))"_s);
    EXPECT_EQ(reports[0].extras, (Extras{{u"where"_s, u"APIClient.decode"_s},
                                         {u"method"_s, u"GET"_s},
                                         {u"path"_s, u"/api/thing"_s},
                                         {u"status"_s, u"200"_s},
                                         {u"decoding"_s, u"id (typeMismatch String)"_s},
                                         {u"type"_s, u"Thing"_s}}));
}

TEST_F(TransportTest, ListTypesAreNamedAsArrays)
{
    service.on("GET", u"/api/things"_s, FakeReply::json(R"([{"id":"a"}])"));
    const auto error = errorOf(client->json<QList<Thing>>(u"GET"_s, u"/things"_s));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), u"Dữ liệu trả về không đúng định dạng ([0].createdAt (keyNotFound))"_s);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].extras.value(u"type"_s), u"Array<Thing>"_s);
}

TEST_F(TransportTest, EmptyResponseNeverReadsTheBody)
{
    for (const FakeReply& reply : {FakeReply::empty(204), FakeReply{200, "not json", {}, 0, {}},
                                   FakeReply::json(201, R"({"id":1})")}) {
        service.on("POST", u"/api/thing"_s, reply);
        EXPECT_NO_THROW(await(client->json<EmptyResponse>(u"POST"_s, u"/thing"_s)));
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(TransportTest, AnEmptySuccessIsNotARecord)
{
    service.on("GET", u"/api/thing"_s, FakeReply::empty(204));
    const auto error = errorOf(client->json<Thing>(u"GET"_s, u"/thing"_s));
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, APIError(204, u"Dữ liệu trả về không đúng định dạng ( (dataCorrupted))"_s));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].extras.value(u"status"_s), u"204"_s);
}

TEST_F(TransportTest, ABadDateNamesItsField)
{
    service.on("GET", u"/api/thing"_s, FakeReply::json(R"({"id":"a","created_at":"2024-05-01"})"));
    const auto error = errorOf(client->json<Thing>(u"GET"_s, u"/thing"_s));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), u"Dữ liệu trả về không đúng định dạng (createdAt (dataCorrupted))"_s);
}

TEST(ApiError, FlagsAndEquality)
{
    const struct {
        qint64 status;
        bool network, unauthorized, forbidden;
    } cases[] = {{0, true, false, false}, {401, false, true, false}, {403, false, false, true}, {500, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const APIError e(c.status, u"x"_s);
        EXPECT_EQ(e.isNetwork(), c.network);
        EXPECT_EQ(e.isUnauthorized(), c.unauthorized);
        EXPECT_EQ(e.isForbidden(), c.forbidden);
    }
    EXPECT_EQ(APIError(500, u"a"_s), APIError(500, u"a"_s));
    EXPECT_NE(APIError(500, u"a"_s), APIError(500, u"b"_s));
    EXPECT_NE(APIError(0, u"a"_s), APIError(401, u"a"_s));
    EXPECT_EQ(describeException(APIError(500, u"Lỗi máy chủ (500)"_s)), u"Lỗi máy chủ (500)"_s);
}
