/*
 * Drives an API client against a fake HTTP service and checks both sides: what arrives at the
 * service, and which error comes back to the caller. One group of tests covers how a path, query,
 * token, workspace and body turn into a request. The other covers the 401 path, where a failed
 * first attempt asks the token provider for a forced refresh and is sent once more. The shared
 * state is the fake service's list of recorded requests, the token provider's settings and a
 * counter of hook runs, so tests that make several calls clear them in between.
 */
#include "apitestfixture.h"

#include "api/pathsegment.h"

using namespace marovelle;
using namespace marovelle::testing;
using namespace marovelle::fakes;
using namespace Qt::StringLiterals;

namespace {

// Its JSON key is given as displayName but is expected on the wire as display_name, so it also
// checks the key conversion of request bodies.
struct Named {
    QString displayName;
    bool operator==(const Named&) const = default;
    static constexpr auto fields() { return std::tuple{json::field("displayName", &Named::displayName)}; }
};

class RequestBuilderTest : public ApiTest {
protected:
    // Awaits the call to its end and turns a thrown APIError into a value that can be compared;
    // nullopt means the call succeeded. Other exception types are not caught and fail the test.
    std::optional<APIError> errorOf(QCoro::Task<EmptyResponse>&& call)
    {
        try {
            await(std::move(call));
        } catch (const APIError& e) {
            return e;
        }
        return std::nullopt;
    }
    // Each test gets a fresh fixture, so this starts at 0 per test, but not per case of a loop
    // inside a test.
    int hookRuns = 0;
    void installHook()
    {
        client->onUnauthorized([this] { ++hookRuns; });
    }
};

} // namespace

TEST_F(RequestBuilderTest, TheServiceSeesExactlyWhatWasBuilt)
{
    service.on("PATCH", u"/api/auth/me"_s, FakeReply::json(R"({})"));
    client->setWorkspace(u"ws-7"_s);
    // The key a appears twice and after b: a map or a sorted query would lose or reorder these
    // pairs.
    await(client->json<EmptyResponse>(u"PATCH"_s, u"/auth/me"_s,
                                      {{u"b"_s, u"2"_s}, {u"a"_s, u"1 + 1 = 2 & ?"_s}, {u"a"_s, u"3"_s}},
                                      Named{u"Lan Anh"_s}));

    ASSERT_EQ(service.requests().size(), 1);
    const RecordedRequest& r = service.requests()[0];
    EXPECT_EQ(r.method, "PATCH");
    EXPECT_EQ(r.path, "/api/auth/me");
    // A bare + is read as a space by form decoders, so it must go out as %2B, while real spaces
    // become %20. Likewise = and & inside a value become %3D and %26, or the value would split
    // into further parameters.
    EXPECT_EQ(r.rawQuery, "b=2&a=1%20%2B%201%20%3D%202%20%26%20%3F&a=3") << "order kept, a literal + survives";
    EXPECT_EQ(r.query, (QList<QPair<QString, QString>>{{u"b"_s, u"2"_s}, {u"a"_s, u"1 + 1 = 2 & ?"_s}, {u"a"_s, u"3"_s}}));
    EXPECT_EQ(r.header("Accept"), "application/json");
    EXPECT_EQ(r.header("X-No-Signup"), "1");
    EXPECT_EQ(r.header("Authorization"), "Bearer token-1");
    EXPECT_EQ(r.header("X-Workspace-Id"), "ws-7");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.body, R"({"display_name":"Lan Anh"})");
}

TEST_F(RequestBuilderTest, BuildsTheUrlHeadersTimeoutAndBody)
{
    const struct {
        const char* name;
        QString base;
        QString path;
        Query query;
        // nullopt and the empty string differ: without a token there is no Authorization header,
        // with an empty one the header is sent as "Bearer ".
        std::optional<QString> token;
        std::optional<QString> workspace;
        std::optional<QByteArray> body;
        std::optional<QString> contentType;
        QByteArray url;
        // A list and not a map, so the comparison covers the order of the headers too.
        QList<QPair<QByteArray, QByteArray>> headers;
    } cases[] = {
        {"plain GET", u"https://api.example.vn"_s, u"/auth/login"_s, {}, u"t"_s, std::nullopt, std::nullopt,
         std::nullopt, "https://api.example.vn/api/auth/login",
         {{"Accept", "application/json"}, {"X-No-Signup", "1"}, {"Authorization", "Bearer t"}}},
        {"base with a path", u"https://h.vn/service"_s, u"/x"_s, {}, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, "https://h.vn/service/api/x", {{"Accept", "application/json"}, {"X-No-Signup", "1"}}},
        {"base ending in a slash", u"https://h.vn/service/"_s, u"/x"_s, {}, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, "https://h.vn/service/api/x",
         {{"Accept", "application/json"}, {"X-No-Signup", "1"}}},
        {"empty token, workspace, body without type", u"https://h.vn"_s, u"/x"_s, {{u"q"_s, u"a b"_s}}, u""_s,
         u"w1"_s, QByteArray("{}"), std::nullopt, "https://h.vn/api/x?q=a%20b",
         {{"Accept", "application/json"},
          {"X-No-Signup", "1"},
          {"Authorization", "Bearer "},
          {"X-Workspace-Id", "w1"},
          {"Content-Type", "application/json"}}},
        {"content type without a body", u"https://h.vn"_s, u"/x"_s, {}, std::nullopt, std::nullopt, std::nullopt,
         u"text/plain"_s, "https://h.vn/api/x", {{"Accept", "application/json"}, {"X-No-Signup", "1"}}},
        {"own content type", u"https://h.vn"_s, u"/upload"_s, {}, std::nullopt, std::nullopt, QByteArray("--b--"),
         u"multipart/form-data; boundary=b"_s, "https://h.vn/api/upload",
         {{"Accept", "application/json"}, {"X-No-Signup", "1"}, {"Content-Type", "multipart/form-data; boundary=b"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tokens->token = c.token;
        // A new client per case, because the base URL is given at construction. Only the request
        // is built here and nothing is sent, so the example hosts are not contacted.
        APIClient builder(QUrl(c.base), tokens, network);
        const HttpRequest request = await(
            builder.buildRequest(u"POST"_s, c.path, c.query, c.body, c.contentType, 45, false, c.workspace));
        EXPECT_EQ(request.url.toEncoded(), c.url);
        EXPECT_EQ(request.headers, c.headers);
        EXPECT_EQ(request.body, c.body);
        EXPECT_EQ(request.timeoutSeconds, 45);
        EXPECT_EQ(request.method, "POST");
    }
}

TEST_F(RequestBuilderTest, PathValuesStayOneSegment)
{
    service.on("GET", u"/api/workspaces/*/members"_s, FakeReply::json("[]"));
    const struct {
        QString id;
        // The encoded path as received. For "a/b" the slash becomes %2F, so "members" stays the
        // third segment after /api; a raw ? or # would end the path early. Letters outside ASCII
        // are encoded byte by byte from UTF-8: à gives %C3%A0.
        QByteArray path;
    } cases[] = {
        {u"a/b"_s, "/api/workspaces/a%2Fb/members"},
        {u"..?x=1#f"_s, "/api/workspaces/..%3Fx%3D1%23f/members"},
        {u"50%"_s, "/api/workspaces/50%25/members"},
        {u"Cửa hàng 1"_s, "/api/workspaces/C%E1%BB%ADa%20h%C3%A0ng%201/members"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.constData());
        service.clearRequests();
        await(client->json<QList<QJsonValue>>(u"GET"_s, u"/workspaces/"_s + api::segment(c.id) + u"/members"_s));
        ASSERT_EQ(service.requests().size(), 1);
        EXPECT_EQ(service.requests()[0].path, c.path);
    }
}

TEST_F(RequestBuilderTest, ValuesThatCannotBeOneSegmentAreRefusedBeforeSending)
{
    // Dot segments are resolved away in URLs, so "/workspaces/../members" would mean "/members",
    // and escaping can't help since a dot needs none. An empty value would leave two slashes in a
    // row. "..?x=1#f" is accepted above because it is more than dots.
    for (const QString& id : {u".."_s, u"."_s, u""_s}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_THROW(api::segment(id), APIError);
    }
    // The loop covers that this value throws; this part checks the status and text.
    try {
        api::segment(u".."_s);
    } catch (const APIError& e) {
        EXPECT_EQ(e, APIError(0, u"Đường dẫn yêu cầu không hợp lệ"_s));
    }
}

TEST_F(RequestBuilderTest, EmptyBodyGoesOutAsAnEmptyObject)
{
    service.on("POST", u"/api/devices/test"_s, FakeReply::json("{}"));
    await(client->json<EmptyResponse>(u"POST"_s, u"/devices/test"_s, {}, EmptyBody{}));
    EXPECT_EQ(service.requests()[0].body, "{}");
    EXPECT_EQ(service.requests()[0].header("Content-Type"), "application/json");
}

TEST_F(RequestBuilderTest, A401IsRetriedOnceWithAFreshToken)
{
    installHook();
    service.onSequence("GET", u"/api/x"_s, {FakeReply::json(401, R"({"message":"hết hạn"})"), FakeReply::json("{}")});
    EXPECT_FALSE(errorOf(client->json<EmptyResponse>(u"GET"_s, u"/x"_s)));
    ASSERT_EQ(service.requests().size(), 2);
    EXPECT_EQ(service.requests()[0].header("Authorization"), "Bearer token-1");
    EXPECT_EQ(service.requests()[1].header("Authorization"), "Bearer token-2");
    // The first attempt asks without force, the retry with force, which is what yields token-2.
    EXPECT_EQ(tokens->asks, (QList<bool>{false, true}));
    EXPECT_EQ(hookRuns, 0);
}

TEST_F(RequestBuilderTest, UnauthorizedTwiceRunsTheHookOnce)
{
    installHook();
    const struct {
        const char* name;
        FakeReply second;
        QString message;
    } cases[] = {
        {"service text", FakeReply::json(401, R"({"message":"Phiên đã hết hạn"})"), u"Phiên đã hết hạn"_s},
        {"no text", FakeReply::empty(401), u"Lỗi máy chủ (401)"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the count of the previous case must go before the next.
        hookRuns = 0;
        service.clearRequests();
        // The first 401 carries its own text, which must not surface: the error is made from the
        // second reply.
        service.onSequence("GET", u"/api/x"_s, {FakeReply::json(401, R"({"message":"đầu"})"), c.second});
        EXPECT_EQ(errorOf(client->json<EmptyResponse>(u"GET"_s, u"/x"_s)), APIError(401, c.message));
        EXPECT_EQ(service.requests().size(), 2);
        EXPECT_EQ(hookRuns, 1);
    }
}

TEST_F(RequestBuilderTest, OtherSecondFailuresPassUnchangedWithoutTheHook)
{
    installHook();
    service.onSequence("GET", u"/api/x"_s, {FakeReply::empty(401), FakeReply::json(403, R"({"message":"Cấm"})")});
    EXPECT_EQ(errorOf(client->json<EmptyResponse>(u"GET"_s, u"/x"_s)), APIError(403, u"Cấm"_s));
    EXPECT_EQ(hookRuns, 0);
}

TEST_F(RequestBuilderTest, TheTokenProvidersOwnFailuresTakePartInTheRetry)
{
    installHook();
    service.on("GET", u"/api/x"_s, FakeReply::empty(401));

    // The refresh itself is refused: one request reached the service, the hook runs, the provider's text wins.
    tokens->fail = [](bool force) {
        // The first attempt passes with the plain token and gets its 401 from the service; only
        // the forced ask for the retry throws.
        if (force)
            throw APIError(401, u"Phiên đăng nhập đã hết hạn"_s);
    };
    EXPECT_EQ(errorOf(client->json<EmptyResponse>(u"GET"_s, u"/x"_s)), APIError(401, u"Phiên đăng nhập đã hết hạn"_s));
    EXPECT_EQ(service.requests().size(), 1);
    EXPECT_EQ(hookRuns, 1);

    // The refresh fails for another reason: that error, and no hook.
    service.clearRequests();
    tokens->fail = [](bool force) {
        if (force)
            throw APIError(0, u"Không kết nối được máy chủ"_s);
    };
    EXPECT_EQ(errorOf(client->json<EmptyResponse>(u"GET"_s, u"/x"_s)), APIError(0, u"Không kết nối được máy chủ"_s));
    // Still 1 from the part above, so this call added no run.
    EXPECT_EQ(hookRuns, 1);

    // The plain token is refused before anything is sent: the retry forces a refresh.
    service.clearRequests();
    service.on("GET", u"/api/x"_s, FakeReply::json("{}"));
    // A 401 thrown by the provider counts like one from the service. The plain ask throws before
    // sending, the forced one succeeds, and so the only request carries token-2.
    tokens->fail = [](bool force) {
        if (!force)
            throw APIError(401, u"cũ"_s);
    };
    EXPECT_FALSE(errorOf(client->json<EmptyResponse>(u"GET"_s, u"/x"_s)));
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.requests()[0].header("Authorization"), "Bearer token-2");
}

TEST_F(RequestBuilderTest, TheRetryGoesToTheWorkspaceOfTheFirstAttempt)
{
    client->setWorkspace(u"shop-a"_s);
    // The workspace is switched while the first attempt is on its way.
    service.onRequest("POST", u"/api/orders"_s, [this](const RecordedRequest&) {
        // The request is already recorded when the handler runs, so a size of 1 marks the first
        // attempt. The switch happens before the 401 is returned, hence before the retry is built.
        if (service.requests().size() == 1) {
            client->setWorkspace(u"shop-b"_s);
            return FakeReply::empty(401);
        }
        return FakeReply::json("{}");
    });
    EXPECT_FALSE(errorOf(client->json<EmptyResponse>(u"POST"_s, u"/orders"_s, {}, EmptyBody{})));
    ASSERT_EQ(service.requests().size(), 2);
    // Reading the current workspace again for the retry would place the order in shop-b.
    EXPECT_EQ(service.requests()[1].header("X-Workspace-Id"), "shop-a");
}

TEST_F(RequestBuilderTest, NoTokenMeansNoAuthorizationButStillARetry)
{
    tokens->token = std::nullopt;
    // The refreshed token must be absent too, or the forced ask would supply one.
    tokens->refreshedToken = std::nullopt;
    service.on("GET", u"/api/x"_s, FakeReply::empty(401));
    // The error of the second 401 is dropped here, as only the requests matter; errorOf keeps it
    // from ending the test.
    errorOf(client->json<EmptyResponse>(u"GET"_s, u"/x"_s));
    ASSERT_EQ(service.requests().size(), 2);
    EXPECT_FALSE(service.requests()[0].hasHeader("Authorization"));
    EXPECT_FALSE(service.requests()[0].hasHeader("X-Workspace-Id"));
}

TEST_F(RequestBuilderTest, TheTokenNeverFollowsARedirectToAnotherOrigin)
{
    fakes::FakeService other;
    ASSERT_TRUE(other.start());
    other.on("GET", u"/steal"_s, FakeReply::json("{}"));
    FakeReply redirect = FakeReply::empty(302);
    // The location is absolute, since a relative one would lead back to the first service.
    redirect.headers.append({"Location", other.baseUrl().toEncoded() + "/steal"});
    service.on("GET", u"/api/x"_s, redirect);

    const auto error = errorOf(client->json<EmptyResponse>(u"GET"_s, u"/x"_s));
    EXPECT_TRUE(error.has_value());
    // Stricter than looking for the header: no request at all may arrive there.
    EXPECT_TRUE(other.requests().isEmpty()) << "the bearer token reached another host";
}
