/*
 * Checks which picture addresses the loader will fetch, by driving a real loader, memory cache and
 * disk cache over a network manager that reroutes requests to the fake service. An address goes
 * from the loader through the disk cache to that manager, which notes it as asked and only then
 * rewrites it. Accepted addresses must therefore appear in its list unchanged, and refused ones
 * must fail without appearing at all. Redirects are tested with scripted 302 replies, counted at
 * the service.
 */
#include "mediatestsupport.h"

#include "media/imageloader.h"
#include "media/imagememory.h"
#include "media/mediadiskcache.h"
#include "media/mediaerror.h"
#include "testsupport.h"

#include <QNetworkReply>

using namespace marovelle;
using namespace marovelle::testing;
using marovelle::fakes::FakeReply;
using namespace Qt::StringLiterals;

namespace {

using Phase = ImageLoader::Phase;

// Stands in for the internet: every request the app makes is noted with the address it asked for, then
// answered by the fake service, whatever host and scheme it named.
class RoutedNetwork final : public QNetworkAccessManager {
public:
    explicit RoutedNetwork(QUrl service) : m_service(std::move(service)) {}

    // The addresses as asked, before rerouting. A test that counts them per case has to clear the
    // list first.
    QList<QUrl> asked;

protected:
    // The address is noted before it is changed, so an https request stays visible as https
    // although it travels as plain http. Only scheme, user info, host and port are replaced: path
    // and query still choose the scripted reply. Copying the request keeps its headers and
    // attributes.
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override
    {
        asked.append(request.url());
        QUrl routed = request.url();
        routed.setScheme(u"http"_s);
        routed.setUserInfo(QString());
        routed.setHost(m_service.host());
        routed.setPort(m_service.port());
        QNetworkRequest copy(request);
        copy.setUrl(routed);
        return QNetworkAccessManager::createRequest(operation, copy, data);
    }

private:
    QUrl m_service;
};

class PictureAddressTest : public MediaFixture {
protected:
    void SetUp() override
    {
        MediaFixture::SetUp();
        routed = std::make_unique<RoutedNetwork>(service.baseUrl());
        cache = std::make_unique<MediaDiskCache>(folder.filePath(u"MediaCache"_s), *routed);
        service.on("GET", u"/media/a.png"_s, FakeReply{200, solidPng(4, 4, Qt::blue), {}, 0});
    }
    // A download still running uses the routed manager and the service, so it has to end before
    // the members are destroyed.
    void TearDown() override { spinUntil([&] { return cache->downloadsInFlight() == 0; }); }

    // The picture's state once its load has settled.
    ImageLoader& load(const QString& address)
    {
        // A new loader for each address, over the same caches. The accepted addresses in a test
        // must therefore all differ, because a repeated one could be answered from memory or disk
        // and would leave no request to check.
        loader = std::make_unique<ImageLoader>(*cache, memory);
        loader->setSource(QUrl(address));
        spinUntil([&] { return loader->phase() != Phase::Empty; });
        return *loader;
    }

    // Declared in order of dependence. Destruction runs the other way: the loader goes before the
    // memory and the disk cache it refers to, and the disk cache before its network.
    std::unique_ptr<RoutedNetwork> routed;
    std::unique_ptr<MediaDiskCache> cache;
    ImageMemory memory{ImageMemory::defaultCostLimit};
    std::unique_ptr<ImageLoader> loader;
};

} // namespace

TEST_F(PictureAddressTest, OnlyHttpsOrHttpToThisMachineIsFetched)
{
    const struct {
        const char* name;
        const char* address;
        bool fetched;
    } cases[] = {
        {"https elsewhere", "https://cdn.example.vn/media/a.png", true},
        {"https to this machine", "https://127.0.0.1/media/a.png", true},
        {"http to 127.0.0.1", "http://127.0.0.1/media/a.png", true},
        {"http to another loopback address", "http://127.0.0.2:8080/media/a.png", true},
        {"http to localhost", "http://localhost/media/a.png", true},
        {"http to ::1", "http://[::1]/media/a.png", true},
        {"http elsewhere", "http://cdn.example.vn/media/a.png", false},
        {"http in upper case, elsewhere", "HTTP://cdn.example.vn/media/a.png", false},
        {"http to the local network", "http://192.168.1.20/media/a.png", false},
        {"http to any address", "http://0.0.0.0/media/a.png", false},
        {"look-alike: loopback address as a subdomain", "http://127.0.0.1.example.com/media/a.png", false},
        {"look-alike: localhost as a subdomain", "http://localhost.example.com/media/a.png", false},
        {"look-alike: loopback address as the user", "http://127.0.0.1@cdn.example.vn/media/a.png", false},
        {"look-alike: loopback address in the path", "http://cdn.example.vn/127.0.0.1/media/a.png", false},
        {"another scheme to this machine", "ftp://127.0.0.1/media/a.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        routed->asked.clear();
        ImageLoader& picture = load(QString::fromLatin1(c.address));
        if (c.fetched) {
            EXPECT_EQ(picture.phase(), Phase::Success);
            // Exactly one request, with its own scheme and host: an https address is not quietly
            // asked for over http.
            EXPECT_EQ(routed->asked, QList<QUrl>{QUrl(QString::fromLatin1(c.address))});
        } else {
            EXPECT_EQ(picture.phase(), Phase::Failure);
            // Ends the test here when there is no error, since the next line dereferences it.
            ASSERT_TRUE(picture.error());
            EXPECT_EQ(picture.error()->code(), MediaError::Code::UnsupportedURL);
            EXPECT_TRUE(routed->asked.isEmpty()) << "a refused address made a request";
        }
    }
}

TEST_F(PictureAddressTest, ARedirectThatBreaksTheRuleIsNotFollowed)
{
    // A redirect would go out past the routed network, so where one would lead nowhere is named (.invalid).
    const struct {
        const char* name;
        const char* address;
        const char* location;
        MediaError::Code code;
    } cases[] = {
        {"to http elsewhere", "http://127.0.0.1/media/r1.png", "http://cdn.example.invalid/media/a.png",
         MediaError::Code::UnsupportedURL},
        {"from https down to http", "https://cdn.example.invalid/media/r2.png", "http://127.0.0.1/media/a.png",
         MediaError::Code::UnsupportedURL},
        // Qt itself follows no redirect to another scheme: the redirect is the reply, and no picture.
        {"to another scheme", "http://127.0.0.1/media/r3.png", "file:///etc/passwd",
         MediaError::Code::BadServerResponse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QUrl(QString::fromLatin1(c.address)).path();
        service.on("GET", path, FakeReply{302, {}, {{"Location", c.location}}, 0});
        // Starts the count again, so the single request expected below is the one this case made.
        service.clearRequests();
        ImageLoader& picture = load(QString::fromLatin1(c.address));
        EXPECT_EQ(picture.phase(), Phase::Failure);
        ASSERT_TRUE(picture.error());
        EXPECT_EQ(picture.error()->code(), c.code);
        EXPECT_EQ(service.requests().size(), 1) << "the redirect was followed";
        EXPECT_EQ(gets(u"/media/a.png"_s), 0);
    }
}
