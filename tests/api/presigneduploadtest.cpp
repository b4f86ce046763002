/*
 * Checks uploads to presigned storage addresses through APIClient::putObject, and the helpers that
 * turn byte counts into progress. Such an upload shares the client with the API calls but not
 * their rules: it carries no credentials, is not retried, leaves the unauthorized hook alone and
 * has its own error messages. The fake service plays the storage server. The last two tests call
 * the progress helpers directly, without any network.
 */
#include "apitestfixture.h"

#include "api/uploadprogress.h"

#include <QMutex>

using namespace marovelle;
using namespace marovelle::testing;
using namespace marovelle::fakes;
using namespace Qt::StringLiterals;

namespace {

class PresignedUploadTest : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        // Gives the client a workspace to leak; without one, the missing X-Workspace-Id header
        // would prove nothing.
        client->setWorkspace(u"ws-1"_s);
    }

    QString storageUrl(const char* path = "/bucket/photo.jpg") const
    {
        // The query holds an escaped plus sign, because decoding and encoding an address again
        // tends to change exactly such characters, and a changed signature no longer matches.
        return service.baseUrl().toString() + QString::fromLatin1(path) + u"?X-Sig=abc%2Bdef"_s;
    }

    // Runs the task to its end and returns its APIError, or nullopt when the upload succeeded. It
    // takes the task as an rvalue because awaiting uses it up.
    std::optional<APIError> errorOf(QCoro::Task<>&& call)
    {
        try {
            await(std::move(call));
        } catch (const APIError& e) {
            return e;
        }
        return std::nullopt;
    }
};

} // namespace

TEST_F(PresignedUploadTest, SendsExactlyThePresignedHeadersAndNoCredentials)
{
    service.on("PUT", u"/bucket/photo.jpg"_s, FakeReply::empty(200));
    EXPECT_FALSE(errorOf(client->putObject(storageUrl(), {{u"Content-Type"_s, u"image/jpeg"_s},
                                                          {u"x-amz-acl"_s, u"private"_s}}, QByteArray(2048, 'j'))));

    ASSERT_EQ(service.requests().size(), 1);
    const RecordedRequest& r = service.requests()[0];
    EXPECT_EQ(r.rawQuery, "X-Sig=abc%2Bdef") << "the signature must arrive untouched";
    EXPECT_EQ(r.header("Content-Type"), "image/jpeg");
    EXPECT_EQ(r.header("x-amz-acl"), "private");
    EXPECT_EQ(r.body.size(), 2048);
    for (const QByteArray name : {"Authorization", "X-Workspace-Id", "Accept", "X-No-Signup"}) {
        SCOPED_TRACE(name.constData());
        EXPECT_FALSE(r.hasHeader(name));
    }
    EXPECT_TRUE(tokens->asks.isEmpty()) << "no token is even asked for";
}

TEST_F(PresignedUploadTest, StatusesBecomeUploadMessages)
{
    // Success ends at 299. Only 403 has a message of its own; the others carry their status in a
    // common text, and the message in the reply body is ignored.
    const struct {
        int status;
        std::optional<APIError> error;
    } cases[] = {
        {200, std::nullopt},
        {204, std::nullopt},
        {299, std::nullopt},
        {300, APIError(300, u"Tải tệp lên thất bại (300)"_s)},
        {401, APIError(401, u"Tải tệp lên thất bại (401)"_s)},
        {403, APIError(403, u"Liên kết tải lên đã hết hạn hoặc không hợp lệ, hãy thử lại"_s)},
        {500, APIError(500, u"Tải tệp lên thất bại (500)"_s)},
    };
    // Counts runs of the session hook: a 401 from storage says nothing about the user's login, so
    // it must not be handled like one from the API.
    int hookRuns = 0;
    client->onUnauthorized([&] { ++hookRuns; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        service.clearRequests();
        service.on("PUT", u"/bucket/photo.jpg"_s, FakeReply::json(c.status, R"({"message":"không dùng"})"));
        EXPECT_EQ(errorOf(client->putObject(storageUrl(), {}, "x")), c.error);
        EXPECT_EQ(service.requests().size(), 1) << "never retried";
    }
    EXPECT_EQ(hookRuns, 0);
}

TEST_F(PresignedUploadTest, BadOrUnsafeTargetsAreRefusedBeforeAnyTransfer)
{
    // Plain http is refused for another host but works for the loopback service in the other
    // tests, while ftp is refused even on loopback. The file address has no host and so counts as
    // invalid, not as insecure.
    const struct {
        QString url;
        QString message;
    } cases[] = {
        {u""_s, u"Địa chỉ tải lên không hợp lệ"_s},
        {u"không phải địa chỉ"_s, u"Địa chỉ tải lên không hợp lệ"_s},
        {u"/relative/path"_s, u"Địa chỉ tải lên không hợp lệ"_s},
        {u"http://storage.example.vn/b/x.jpg"_s, u"Địa chỉ tải lên không an toàn (chỉ chấp nhận https)"_s},
        {u"ftp://127.0.0.1/x.jpg"_s, u"Địa chỉ tải lên không an toàn (chỉ chấp nhận https)"_s},
        {u"file:///etc/passwd"_s, u"Địa chỉ tải lên không hợp lệ"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        EXPECT_EQ(errorOf(client->putObject(c.url, {}, "x")), APIError(0, c.message));
    }
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(PresignedUploadTest, TransportFailuresHaveStorageMessages)
{
    // Drops the connection without an HTTP reply, hence the status 0 below.
    service.on("PUT", u"/bucket/photo.jpg"_s, FakeReply::drop());
    EXPECT_EQ(errorOf(client->putObject(storageUrl(), {}, "x")), APIError(0, u"Không kết nối được máy chủ lưu trữ"_s));
}

TEST_F(PresignedUploadTest, ProgressIsAFractionOfTheBodyAndNeverAbove1)
{
    service.on("PUT", u"/bucket/photo.jpg"_s, FakeReply::empty(200));
    QList<double> fractions;
    QMutex lock;
    // The body is 4 MiB so that the transfer has a chance to report several steps; the test itself
    // requires only one.
    await(client->putObject(storageUrl(), {}, QByteArray(4 * 1024 * 1024, 'p'), [&](double f) {
        QMutexLocker locker(&lock);
        fractions.append(f);
    }));
    ASSERT_FALSE(fractions.isEmpty());
    for (double f : fractions) {
        EXPECT_GE(f, 0.0);
        EXPECT_LE(f, 1.0);
    }
    // The last report must be the full body, or a progress bar would stop short of its end.
    EXPECT_DOUBLE_EQ(fractions.last(), 1.0);
}

TEST_F(PresignedUploadTest, NoProgressWithoutABody)
{
    // Two ways to have no body: a PUT with zero bytes and a GET. Neither has a total to divide by,
    // so the callback must stay silent.
    service.on("PUT", u"/bucket/photo.jpg"_s, FakeReply::empty(200));
    service.on("GET", u"/api/x"_s, FakeReply::json("{}"));
    int calls = 0;
    await(client->putObject(storageUrl(), {}, QByteArray(), [&](double) { ++calls; }));
    await(client->perform<EmptyResponse>(u"GET"_s, u"/x"_s, {}, std::nullopt, std::nullopt, 20, [&](double) { ++calls; }));
    EXPECT_EQ(calls, 0);
}

TEST(UploadProgress, DelegateTurnsByteCountsIntoFractions)
{
    QList<double> seen;
    const UploadProgressDelegate delegate([&](double f) { seen.append(f); });
    delegate.didSendBodyData(512, 1024);
    // More bytes sent than the total would give 2.0; the delegate caps it at 1.0.
    delegate.didSendBodyData(2048, 1024);
    // A total of 0, or -1 as Qt reports an unknown size, yields no fraction, so these two calls
    // add nothing to the list.
    delegate.didSendBodyData(10, 0);
    delegate.didSendBodyData(10, -1);
    EXPECT_EQ(seen, (QList<double>{0.5, 1.0}));
}

TEST(UploadProgress, AggregatorWeighsFilesBySize)
{
    QList<double> seen;
    const auto record = [&](double f) { seen.append(f); };

    // The total is 400 bytes, so finishing the first file gives 100 / 400 = 0.25 and finishing the
    // second gives 1.0.
    UploadProgressAggregator twoFiles({100, 300}, record);
    twoFiles.update(0, 1.0);
    twoFiles.update(1, 1.0);
    EXPECT_EQ(seen, (QList<double>{0.25, 1.0}));

    seen.clear();
    // An empty file weighs as one byte, which keeps the total above zero: half of the second file
    // is 150 of 301.
    UploadProgressAggregator emptyFirst({0, 300}, record);
    emptyFirst.update(1, 0.5);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_DOUBLE_EQ(seen[0], 150.0 / 301.0);

    seen.clear();
    UploadProgressAggregator single({100}, record);
    // Unlike the delegate, the aggregator does not cap its input: 2.0 comes out as 2.0, so callers
    // must pass fractions already within 0 to 1.
    single.update(0, 2.0);
    single.update(5, 0.5); // out of range: ignored, nothing written
    EXPECT_EQ(seen, (QList<double>{2.0}));
}
