#include "apitestfixture.h"

#include "foundation/cancellation.h"
#include "foundation/clock.h"
#include "foundation/errorreporting.h"
#include "media/mediadownload.h"

#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>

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
    QThread* thread = nullptr;
};

// A record whose decoding waits for the test: shows where a reply is decoded and what a cancelled caller
// waits for.
struct HeldRecord {
    static inline std::atomic<QThread*> decodedOn{nullptr};
    static inline QSemaphore started{0};
    static inline QSemaphore proceed{0};

    static HeldRecord fromJson(json::ObjectReader&)
    {
        decodedOn = QThread::currentThread();
        started.release();
        proceed.tryAcquire(1, 30000); // bounded: a failed test never leaves a pool thread stuck
        return {};
    }
    void toJson(QJsonObject&, json::Keys) const {}
};

// A Thing's JSON padded with a field no record reads, to `size` bytes.
QByteArray thingOfSize(qsizetype size, const QByteArray& id = "a")
{
    const QByteArray head = R"({"id":")" + id + R"(","created_at":"2024-05-01T10:00:00Z","pad":")";
    const QByteArray tail = R"("})";
    return head + QByteArray(size - head.size() - tail.size(), 'p') + tail;
}

// The resident memory of this process in bytes: now, or at its peak since resetPeakMemory() (Linux).
qint64 memoryBytes(const char* field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MAROVELLE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MAROVELLE_ASAN 1
#endif
#ifdef MAROVELLE_ASAN
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif

// A body sent deflated (Content-Encoding: deflate), which Qt inflates as it reads.
FakeReply deflated(const QByteArray& body)
{
    FakeReply reply = FakeReply::json(qCompress(body).mid(4)); // qCompress puts the length before the stream
    reply.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
    return reply;
}

bool resetPeakMemory()
{
    QFile refs(u"/proc/self/clear_refs"_s);
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

class TransportTest : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        ErrorReporting::install([this](const std::exception*, const QString& message, const Extras& extras) {
            reports.append({message, extras, QThread::currentThread()});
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
    // The limit counts from the send, on the client's clock: 20 s after the request went out, not a moment
    // before.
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

TEST_F(TransportTest, ATricklingReplyEndsAtItsDeadline)
{
    // A byte every 10 ms would keep an idle limit at bay for the 100 s the body takes; the request's own
    // half second counts from the send.
    service.on("GET", u"/api/trickle"_s, FakeReply::trickle(thingOfSize(10'000), 10));
    std::optional<APIError> error;
    bool ended = false;
    CancelScope scope;
    scope.launch([&]() -> QCoro::Task<> {
        try {
            Query none;
            co_await client->json<Thing>(u"GET"_s, u"/trickle"_s, std::move(none), 0.5);
        } catch (const APIError& e) {
            error = e;
        }
        ended = true;
    });
    ASSERT_TRUE(spinUntil([&] { return ended; }));
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, APIError(0, u"Hết thời gian chờ, kiểm tra kết nối mạng"_s));
    EXPECT_TRUE(service.waitUntilDisconnected()) << "the connection must be closed";
}

TEST_F(TransportTest, ABodyPastItsLimitIsRefused)
{
    // An endpoint's own limit; the same holds for the default one.
    constexpr qint64 limit = 1000;
    const APIError tooLarge(0, u"Dữ liệu trả về quá lớn"_s);
    const struct {
        const char* name;
        FakeReply reply;
        std::optional<APIError> error;
    } cases[] = {
        {"a byte over, announced", FakeReply::json(thingOfSize(limit + 1)), tooLarge},
        {"a byte over, chunked", FakeReply::stream(limit + 1, false, thingOfSize(limit + 1)), tooLarge},
        {"a long body, chunked", FakeReply::stream(qint64(64) << 20, false), tooLarge},
        {"a long body, announced", FakeReply::stream(qint64(64) << 20, true), tooLarge},
        {"a long error page", FakeReply{500, QByteArray(5000, 'e'), {}, 0, {}}, tooLarge},
        {"a short body that inflates past the limit", deflated(thingOfSize(64 * 1024)), tooLarge},
        {"a deflated body of the limit, inflated", deflated(thingOfSize(limit)), std::nullopt},
        {"exactly the limit", FakeReply::json(thingOfSize(limit)), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.on("GET", u"/api/thing"_s, c.reply);
        const auto error = errorOf(client->json<Thing>(u"GET"_s, u"/thing"_s, {}, 20.0, limit));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(TransportTest, AnEndlessReplyCostsAFewTimesTheLimitAtMost)
{
    // Sent as fast as the client takes it, far past the default limit; the process's peak memory while it
    // comes stays within a few times the limit (taking the whole body in would cost it all, twice over).
    // AddressSanitizer keeps freed memory in its quarantine (256 MiB unless told otherwise), resident but
    // unused: there the bound has room for it, and the plain build checks the bound itself.
    constexpr qint64 limit = HttpRequest::defaultMaxReplyBytes;
    constexpr qint64 quarantine = underAddressSanitizer ? 256 * 1024 * 1024 : 0;
    constexpr qint64 bound = 4 * limit + quarantine;
    constexpr qint64 sent = 32 * limit;
    for (const bool announced : {false, true}) {
        SCOPED_TRACE(announced ? "announced" : "chunked");
        service.on("GET", u"/api/things"_s, FakeReply::stream(sent, announced, QByteArray(64 * 1024, 'x')));
        const qint64 before = memoryBytes("VmRSS:");
        ASSERT_TRUE(resetPeakMemory()) << "the peak of resident memory cannot be reset here";
        const auto error = errorOf(client->json<QList<Thing>>(u"GET"_s, u"/things"_s));
        const qint64 peak = memoryBytes("VmHWM:");
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, APIError(0, u"Dữ liệu trả về quá lớn"_s));
        EXPECT_LE(peak - before, bound) << "peak " << peak / 1048576 << " MiB from " << before / 1048576 << " MiB";
        EXPECT_TRUE(service.waitUntilDisconnected());
    }
}

TEST_F(TransportTest, ALongReplyDecodesOffTheGuiThreadAndFailsLikeAShortOne)
{
    QThread* gui = QCoreApplication::instance()->thread();
    const struct {
        const char* name;
        qsizetype size;
    } sizes[] = {{"short", 200}, {"long", 4 * 1024 * 1024}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.name);
        service.on("GET", u"/api/thing"_s, FakeReply::json(thingOfSize(s.size, "b")));
        const Thing thing = await(client->json<Thing>(u"GET"_s, u"/thing"_s));
        EXPECT_EQ(thing.id, u"b"_s);

        reports.clear();
        QByteArray wrong = thingOfSize(s.size);
        wrong.replace(R"("id":"a")", R"("id":7.0)");
        service.on("GET", u"/api/thing"_s, FakeReply::json(wrong));
        const auto error = errorOf(client->json<Thing>(u"GET"_s, u"/thing"_s));
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, APIError(200, u"Dữ liệu trả về không đúng định dạng (id (typeMismatch String))"_s));
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0].thread, gui) << "reports are made on the GUI thread";
    }

    HeldRecord::proceed.release(); // the held record decodes at once here
    service.on("GET", u"/api/held"_s, FakeReply::json(thingOfSize(4 * 1024 * 1024)));
    await(client->json<HeldRecord>(u"GET"_s, u"/held"_s));
    EXPECT_NE(HeldRecord::decodedOn.load(), gui);
    HeldRecord::started.acquire(HeldRecord::started.available());
}

TEST_F(TransportTest, ACallerCancelledWhileItsReplyDecodesStopsWaitingAtOnce)
{
    service.on("GET", u"/api/held"_s, FakeReply::json(thingOfSize(4 * 1024 * 1024)));
    enum { Running, Cancelled, Other } ending = Running;
    CancelScope scope;
    scope.launch([&]() -> QCoro::Task<> {
        try {
            co_await client->json<HeldRecord>(u"GET"_s, u"/held"_s);
            ending = Other;
        } catch (const CancelledError&) {
            ending = Cancelled;
        } catch (...) {
            ending = Other;
        }
    });
    bool started = false;
    ASSERT_TRUE(spinUntil([&] { return started = started || HeldRecord::started.tryAcquire(); }));

    // The decode is still held on its pool thread: the caller leaves without it.
    scope.cancel();
    EXPECT_TRUE(spinUntil([&] { return ending != Running; }));
    EXPECT_EQ(ending, Cancelled);
    HeldRecord::proceed.release();
    QThreadPool::globalInstance()->waitForDone();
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
