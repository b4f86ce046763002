/*
 * Runs the on-disk media cache against a fake local HTTP service and a temporary folder, and
 * checks what is downloaded, what is shared between callers, what reaches the disk and what is
 * trimmed. Tests of concurrent callers hold the reply at a gate and keep one order: start the
 * callers, wait for the request to arrive, let the disk lookups end, then release the gate and
 * spin the event loop until all are done. Tests of trimming write the cache files by hand with
 * chosen sizes and modification times. GET counts on the service tell a download from a disk hit.
 */
#include "mediatestsupport.h"

#include "foundation/cancellation.h"
#include "media/mediadiskcache.h"
#include "media/mediadownload.h"
#include "media/mediaerror.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThreadPool>

using namespace marovelle;
using namespace marovelle::testing;
using marovelle::fakes::FakeReply;
using marovelle::fakes::ReplyGate;
using namespace Qt::StringLiterals;

namespace {

// The outcome of one data() call run in the background.
struct Outcome {
    // Set on success, on a MediaError and on cancellation alike, so a test can wait for the end
    // first and check which end it was afterwards.
    bool done = false;
    QByteArray bytes;
    std::optional<MediaError::Code> error;
    bool cancelled = false;
};

// The cache and the outcome are captured by reference and must live until done is set. The URL is
// copied, so a temporary may be passed.
void fetchInto(CancelScope& scope, MediaDiskCache& cache, QUrl url, Outcome& outcome)
{
    scope.launch([&cache, url, &outcome]() -> QCoro::Task<> {
        try {
            outcome.bytes = co_await cache.data(url);
        } catch (const MediaError& e) {
            outcome.error = e.code();
        } catch (const CancelledError&) {
            // The rethrow lets the scope see its task end as cancelled. It also skips the last
            // line of the coroutine, so done has to be set here first.
            outcome.cancelled = true;
            outcome.done = true;
            throw;
        }
        outcome.done = true;
    });
}

// Callers look on disk first, on the thread pool: once every lookup has ended and its continuation has run,
// each caller that missed waits on the download in flight.
void letLookupsJoin()
{
    // The order matters: a lookup posts its continuation as it ends. Flushing the events first
    // could leave a continuation unrun, and the gate would open before that caller had joined the
    // download.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
}

// A file that can't be opened gives the same empty array as an empty file, so a comparison with
// the expected bytes fails in both cases.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT ends only this helper: the test is marked as failed but goes on with its next
// line.
void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.flush(); // a later flush would stamp the file with the current time again
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

class MediaDiskCacheTest : public MediaFixture {
protected:
    QString cacheDir() const { return folder.filePath(u"MediaCache"_s); }
    // Built on first use and then kept, so all calls in a test share one table of downloads in
    // flight. Tests that need another size cap, or a restart, make their own instance over the
    // same folder.
    MediaDiskCache& cache()
    {
        if (!m_cache)
            m_cache = std::make_unique<MediaDiskCache>(cacheDir(), network);
        return *m_cache;
    }
    QByteArray fetch(const QUrl& url) { return await(cache().data(url)); }
    // Returns the code of the MediaError that fetch() must throw. If it throws none, ADD_FAILURE
    // fails the test; the Transfer returned after it only completes the function and is no result,
    // although one test does expect that code.
    MediaError::Code failure(const QUrl& url)
    {
        try {
            fetch(url);
        } catch (const MediaError& e) {
            return e.code();
        }
        ADD_FAILURE() << "expected a MediaError";
        return MediaError::Code::Transfer;
    }

    // Members of a derived class are destroyed before those of its base, so the cache goes before
    // the network manager it was given.
    std::unique_ptr<MediaDiskCache> m_cache;
};

} // namespace

TEST(MediaDiskCacheKey, IsTheHashOfTheURLWithoutQueryAndFragment)
{
    const QUrl plain(u"https://cdn.example.vn/m/photo.jpg"_s);
    // The pattern admits no separator, dot or non-ASCII letter, so neither the accented path nor
    // the invalid or empty URL below may show through in the key.
    const QRegularExpression hex(u"^[0-9a-f]{64}$"_s);
    for (const QUrl& url : {plain, QUrl(u"https://cdn.example.vn/m/photo.jpg?sig=1&exp=2#top"_s),
                            QUrl(u"https://cdn.example.vn/m/ảnh đẹp.jpg"_s), QUrl(u"not a url at all ::"_s),
                            QUrl()}) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_TRUE(hex.match(MediaDiskCache::key(url)).hasMatch()) << MediaDiskCache::key(url).toStdString();
    }
    EXPECT_EQ(MediaDiskCache::key(plain), MediaDiskCache::key(QUrl(u"https://cdn.example.vn/m/photo.jpg?sig=2"_s)));
    EXPECT_EQ(MediaDiskCache::key(plain), MediaDiskCache::key(QUrl(u"https://cdn.example.vn/m/photo.jpg#x"_s)));
    // Letter case in the path and the scheme both stay part of the key; only the query and the
    // fragment are left out.
    EXPECT_NE(MediaDiskCache::key(plain), MediaDiskCache::key(QUrl(u"https://cdn.example.vn/m/Photo.jpg"_s)));
    EXPECT_NE(MediaDiskCache::key(plain), MediaDiskCache::key(QUrl(u"http://cdn.example.vn/m/photo.jpg"_s)));
}

TEST_F(MediaDiskCacheTest, ConcurrentRequestsShareOneGetAndLaterOnesComeFromDisk)
{
    ReplyGate download;
    service.on("GET", u"/media/a.jpg"_s, FakeReply{200, "picture-bytes", {}, 0}.heldBy(download));
    const QUrl url = mediaUrl(u"/media/a.jpg"_s);

    CancelScope scope;
    Outcome first, second;
    fetchInto(scope, cache(), url, first);
    fetchInto(scope, cache(), url, second);
    ASSERT_TRUE(download.waitForArrivals(1));
    // One arrival proves only that the first caller to miss has asked. Without this step the
    // second could still be looking on disk, find the finished file there, and the test would pass
    // without any sharing.
    letLookupsJoin();
    download.release();
    ASSERT_TRUE(spinUntil([&] { return first.done && second.done; }));

    EXPECT_EQ(gets(u"/media/a.jpg"_s), 1);
    EXPECT_EQ(first.bytes, "picture-bytes");
    EXPECT_EQ(second.bytes, "picture-bytes");
    EXPECT_EQ(cache().downloadsInFlight(), 0);
    EXPECT_EQ(fileBytes(cache().filePath(url)), "picture-bytes");

    // A later request, also one with another signature or fragment, is served from disk with no GET.
    EXPECT_EQ(fetch(url), "picture-bytes");
    QUrl signedUrl = url;
    // The new query and fragment leave the key as it was, so this finds the file stored for the
    // plain URL.
    signedUrl.setQuery(u"sig=2"_s);
    signedUrl.setFragment(u"f"_s);
    EXPECT_EQ(fetch(signedUrl), "picture-bytes");
    EXPECT_EQ(gets(u"/media/a.jpg"_s), 1);

    // ... and after a restart: a fresh instance over the same folder finds the file.
    MediaDiskCache restarted(cacheDir(), network);
    EXPECT_EQ(await(restarted.data(url)), "picture-bytes");
    EXPECT_EQ(gets(u"/media/a.jpg"_s), 1);
}

TEST_F(MediaDiskCacheTest, TheDownloadAsksWithTheWholeURL)
{
    service.on("GET", u"/media/s.jpg"_s, FakeReply{200, "x", {}, 0});
    QUrl url = mediaUrl(u"/media/s.jpg"_s);
    // %2B is an encoded plus sign. Comparing the raw query shows that the signature arrives still
    // encoded, and that the query left out of the key is not left out of the request.
    url.setQuery(u"sig=abc%2B1"_s);
    fetch(url);
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.requests().first().rawQuery, "sig=abc%2B1");
}

TEST_F(MediaDiskCacheTest, UnsuccessfulRepliesWriteNoFileAndAreNotRemembered)
{
    const struct {
        const char* name;
        FakeReply reply;
        MediaError::Code expected;
    } cases[] = {
        {"404", FakeReply::json(404, R"({"message":"x"})"), MediaError::Code::BadServerResponse},
        {"500", FakeReply::json(500, R"({"message":"x"})"), MediaError::Code::BadServerResponse},
        {"204", FakeReply::empty(204), MediaError::Code::BadServerResponse},
        {"200 with an empty body", FakeReply::empty(200), MediaError::Code::BadServerResponse},
        {"connection dropped", FakeReply::drop(), MediaError::Code::Transfer},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own path, f0 to f4, so the good file that one case leaves behind can't
        // answer the next.
        const QString path = u"/media/f%1.jpg"_s.arg(index++);
        service.on("GET", path, c.reply);
        const QUrl url = mediaUrl(path);
        EXPECT_EQ(failure(url), c.expected);
        EXPECT_FALSE(QFileInfo::exists(cache().filePath(url)));
        EXPECT_EQ(cache().downloadsInFlight(), 0);
        // The failure is not remembered: the next request transfers again and then succeeds.
        const int before = gets(path);
        service.on("GET", path, FakeReply{200, "good", {}, 0});
        EXPECT_EQ(fetch(url), "good");
        EXPECT_EQ(gets(path), before + 1);
    }
}

TEST_F(MediaDiskCacheTest, OnlyHttpAndHttpsAreFetched)
{
    // A file URL whose cache file exists must still not be served: the scheme is refused before any look-up.
    const QUrl local = QUrl::fromLocalFile(folder.filePath(u"secret.txt"_s));
    cache().store("secret", local);
    // Without the file in place, a refusal below would prove nothing about the order of the scheme
    // check and the look-up.
    ASSERT_TRUE(QFileInfo::exists(cache().filePath(local)));

    for (const QUrl& url : {local, QUrl(u"data:image/png;base64,AAAA"_s), QUrl(u"ftp://127.0.0.1/a.jpg"_s),
                            QUrl(u"qrc:/icons/a.svg"_s), QUrl(u"/media/relative.jpg"_s), QUrl(u"https:///a.jpg"_s),
                            QUrl()}) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_EQ(failure(url), MediaError::Code::UnsupportedURL);
    }
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(MediaDiskCacheTest, BodiesOverTheSizeCapAreRefused)
{
    // The cap is 1000 bytes and is inclusive: the body of exactly 1000 is accepted and the one of
    // 5000 is not.
    MediaDiskCache small(cacheDir(), network, 1000);
    service.on("GET", u"/media/big.jpg"_s, FakeReply{200, QByteArray(5000, 'x'), {}, 0});
    service.on("GET", u"/media/fits.jpg"_s, FakeReply{200, QByteArray(1000, 'y'), {}, 0});
    try {
        await(small.data(mediaUrl(u"/media/big.jpg"_s)));
        ADD_FAILURE() << "an oversized body was accepted";
    } catch (const MediaError& e) {
        EXPECT_EQ(e.code(), MediaError::Code::TooLarge);
    }
    EXPECT_FALSE(QFileInfo::exists(small.filePath(mediaUrl(u"/media/big.jpg"_s))));
    EXPECT_EQ(await(small.data(mediaUrl(u"/media/fits.jpg"_s))).size(), 1000);
}

TEST_F(MediaDiskCacheTest, AnEmptyFileIsAMissAndIsReplaced)
{
    const QUrl url = mediaUrl(u"/media/e.jpg"_s);
    service.on("GET", u"/media/e.jpg"_s, FakeReply{200, "fresh", {}, 0});
    writeFile(cache().filePath(url), {}, QDateTime::currentDateTimeUtc());
    // Zero bytes count as nothing cached. If they were a hit, the URL would yield an empty picture
    // for as long as the file stayed.
    EXPECT_FALSE(cache().cachedData(url));
    EXPECT_EQ(fetch(url), "fresh");
    EXPECT_EQ(fileBytes(cache().filePath(url)), "fresh");
}

TEST_F(MediaDiskCacheTest, ACancelledCallerStopsWaitingWhileTheOthersGetTheBytes)
{
    ReplyGate download;
    service.on("GET", u"/media/c.jpg"_s, FakeReply{200, "shared", {}, 0}.heldBy(download));
    const QUrl url = mediaUrl(u"/media/c.jpg"_s);
    // Two scopes, so that one caller can be cancelled without touching the other.
    CancelScope leaving, staying;
    Outcome gone, kept;
    fetchInto(leaving, cache(), url, gone);
    fetchInto(staying, cache(), url, kept);
    ASSERT_TRUE(download.waitForArrivals(1));
    letLookupsJoin();
    // Cancelled while the reply is still held, so this caller can't have finished with the bytes
    // already.
    leaving.cancel();
    download.release();
    ASSERT_TRUE(spinUntil([&] { return gone.done && kept.done; }));
    EXPECT_TRUE(gone.cancelled);
    EXPECT_EQ(kept.bytes, "shared");
    // Still one GET: the cancellation neither stopped the shared download nor made the remaining
    // caller start its own.
    EXPECT_EQ(gets(u"/media/c.jpg"_s), 1);
    EXPECT_EQ(fileBytes(cache().filePath(url)), "shared");
}

TEST_F(MediaDiskCacheTest, ACancelledDownloadWhoseNetworkManagerIsGoneEndsQuietly)
{
    // The cancelled download resumes from the event loop only after its network manager, and the replies
    // it owned, are deleted.
    service.on("GET", u"/media/n.jpg"_s, FakeReply::never());
    // A manager of its own, because the test deletes it halfway while the fixture's must live on.
    auto ownNetwork = std::make_unique<QNetworkAccessManager>();
    bool ended = false;
    auto scope = std::make_unique<CancelScope>();
    scope->launch([&, url = mediaUrl(u"/media/n.jpg"_s)]() -> QCoro::Task<> {
        // The guard runs on a return and on an exception alike, so the test sees the coroutine end
        // however it ends.
        const auto markEnded = qScopeGuard([&] { ended = true; });
        co_await downloadMedia(*ownNetwork, url, 1000);
    });
    ASSERT_TRUE(service.waitForRequests(1));
    // Destroying the scope cancels the download, and the manager goes before the event loop turns
    // again. Spinning between these two lines would let the coroutine resume while its manager
    // still existed, and the case would not be tested.
    scope.reset();
    ownNetwork.reset();
    ASSERT_TRUE(spinUntil([&] { return ended; })); // AddressSanitizer watches the reply going
}

TEST_F(MediaDiskCacheTest, AFailedDownloadLeavesTheNextOneSingleFlight)
{
    // The first download fails; callers woken by that failure start again at once. However their wake-ups
    // interleave, the retry is one GET, and the table is empty at the end.
    ReplyGate failure, retry;
    // The first GET gets the 500 and the second the 200, each behind its own gate, so the test
    // decides when each one ends.
    service.onSequence("GET", u"/media/r.jpg"_s,
                       {FakeReply::json(500, "{}").heldBy(failure), FakeReply{200, "retried", {}, 0}.heldBy(retry)});
    const QUrl url = mediaUrl(u"/media/r.jpg"_s);
    CancelScope scope;
    Outcome a, b, retryA, retryB;
    auto failThenRetry = [&](Outcome& first, Outcome& retry) {
        scope.launch([&, url]() -> QCoro::Task<> {
            try {
                co_await cache().data(url);
            } catch (const MediaError& e) {
                first.error = e.code();
            }
            first.done = true;
            // Outside the try block: if the retry fails, its done flag stays false and the wait
            // for both retries fails the test.
            retry.bytes = co_await cache().data(url);
            retry.done = true;
        });
    };
    failThenRetry(a, retryA);
    failThenRetry(b, retryB);
    ASSERT_TRUE(failure.waitForArrivals(1));
    letLookupsJoin();
    failure.release();
    ASSERT_TRUE(spinUntil([&] { return a.done && b.done; })); // both are asking again now
    ASSERT_TRUE(retry.waitForArrivals(1));
    // The retries look on disk first as well, so both must have joined the second download before
    // its gate opens.
    letLookupsJoin();
    retry.release();
    ASSERT_TRUE(spinUntil([&] { return retryA.done && retryB.done; }));
    EXPECT_EQ(a.error, MediaError::Code::BadServerResponse);
    EXPECT_EQ(b.error, MediaError::Code::BadServerResponse);
    EXPECT_EQ(retryA.bytes, "retried");
    EXPECT_EQ(retryB.bytes, "retried");
    // Four calls to data() make two GETs: one shared failure and one shared retry.
    EXPECT_EQ(gets(u"/media/r.jpg"_s), 2);
    EXPECT_EQ(cache().downloadsInFlight(), 0);
}

TEST_F(MediaDiskCacheTest, FolderAndFilesArePrivateAndMarkedAsCache)
{
    service.on("GET", u"/media/p.jpg"_s, FakeReply{200, "private", {}, 0});
    const QUrl url = mediaUrl(u"/media/p.jpg"_s);
    fetch(url);
    // Qt's permission flags have one hex digit each for owner, user, group and others. The mask
    // drops the owner digit, so 0x0700 means full access for the user and none for group and
    // others; 0x0600 is read and write without execute.
    EXPECT_EQ(QFileInfo(cacheDir()).permissions() & 0x0777, QFileDevice::Permissions(0x0700));
    EXPECT_EQ(QFileInfo(cache().filePath(url)).permissions() & 0x0777, QFileDevice::Permissions(0x0600));
    EXPECT_TRUE(fileBytes(QDir(cacheDir()).filePath(u"CACHEDIR.TAG"_s))
                    .startsWith("Signature: 8a477f597d28d172789f06886806bc55"));
    EXPECT_EQ(cache().totalBytes(), 7); // the marker is no entry
}

TEST_F(MediaDiskCacheTest, TrimRemovesLeastRecentlyUsedFirst)
{
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-10);
    // At 700, dropping the oldest leaves 1200 - 400 = 800, still too much, so the middle one goes
    // too and 500 remain. Dropping the newest alone would give exactly 700, so this row also shows
    // that age decides and not size. At 1199 one removal is enough. A negative budget empties the
    // cache just as zero does.
    const struct {
        const char* name;
        qint64 budget;
        qint64 removed;
        QList<bool> kept; // oldest (400 B), middle (300 B), newest (500 B)
    } cases[] = {
        {"over budget", 700, 2, {false, false, true}},
        {"one over", 1199, 1, {false, true, true}},
        {"exactly the budget", 1200, 0, {true, true, true}},
        {"well under", 5000, 0, {true, true, true}},
        {"zero", 0, 3, {false, false, false}},
        {"negative", -1, 3, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QUrl> urls{QUrl(u"https://x.vn/old"_s), QUrl(u"https://x.vn/mid"_s), QUrl(u"https://x.vn/new"_s)};
        const QList<int> sizes{400, 300, 500};
        // All three files are written again for each case, which restores those the case before
        // removed. They are one minute apart, so their times alone set the order.
        for (int i = 0; i < 3; ++i)
            writeFile(cache().filePath(urls[i]), QByteArray(sizes[i], 'x'), base.addSecs(i * 60));
        EXPECT_EQ(cache().totalBytes(), 1200);
        EXPECT_EQ(cache().trim(c.budget), c.removed);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(QFileInfo::exists(cache().filePath(urls[i])), c.kept[i]) << i;
        EXPECT_TRUE(QFileInfo::exists(QDir(cacheDir()).filePath(u"CACHEDIR.TAG"_s)));
    }
}

TEST_F(MediaDiskCacheTest, AReadMakesAnOldFileOutliveNewerUnreadOnes)
{
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-10);
    const QUrl old(u"https://x.vn/old"_s), newer(u"https://x.vn/newer"_s);
    writeFile(cache().filePath(old), QByteArray(400, 'o'), base);
    writeFile(cache().filePath(newer), QByteArray(400, 'n'), base.addDays(1));
    // The read has to count as a use. By the written times, old is a day older than newer and
    // would be the one trimmed to get from 800 bytes to 400.
    ASSERT_TRUE(cache().cachedData(old));
    EXPECT_EQ(cache().trim(400), 1);
    EXPECT_TRUE(QFileInfo::exists(cache().filePath(old)));
    EXPECT_FALSE(QFileInfo::exists(cache().filePath(newer)));
}

TEST_F(MediaDiskCacheTest, TrimOfAMissingFolderRemovesNothing)
{
    MediaDiskCache other(cacheDir(), network);
    ASSERT_TRUE(QDir(cacheDir()).removeRecursively());
    // A budget of -1 removes every entry it finds, so the zero shows that a missing folder counts
    // as empty and is no error.
    EXPECT_EQ(other.trim(-1), 0);
    EXPECT_EQ(other.totalBytes(), 0);
}

TEST_F(MediaDiskCacheTest, WithoutAnApplicationDataFolderNothingGoesToDisk)
{
    // A home folder that is a plain file: no application folder can be made under it, and no shared folder
    // (the temporary one, which another local user could have made first) may take its place.
    const QString plainFile = folder.filePath(u"not-a-folder"_s);
    writeFile(plainFile, "x", QDateTime::currentDateTimeUtc());
    const struct {
        const char* name;
        QString home;
        bool hasFolder;
    } homes[] = {
        {"home under a plain file", plainFile + u"/home"_s, false},
        {"a usable home", folder.filePath(u"home"_s), true},
    };
    for (const auto& h : homes) {
        SCOPED_TRACE(h.name);
        const QByteArray home = qgetenv("HOME");
        // Restores HOME after each case, also when the test body is left early; it is shared by
        // the whole process.
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
        qputenv("HOME", QFile::encodeName(h.home));
        const QString directory = MediaDiskCache::defaultDirectory();
        if (h.hasFolder) {
            EXPECT_TRUE(directory.startsWith(h.home + u'/')) << directory.toStdString();
            EXPECT_TRUE(directory.endsWith(u"/MediaCache"_s)) << directory.toStdString();
        } else {
            EXPECT_EQ(directory, QString());
        }
    }

    // The disk-less cache still downloads, every time, and never reads, writes or trims anything, also not in
    // the working directory that an empty path would name.
    const QString working = QDir::currentPath();
    // Runs at the end of the test body, before the fixture deletes the temporary folder that is
    // the working directory until then.
    const auto restoreWorking = qScopeGuard([&] { QDir::setCurrent(working); });
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // Hidden entries are listed too, so a dot file left in the working directory would also show
    // up in the comparison at the end.
    const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    service.on("GET", u"/media/m.jpg"_s, FakeReply{200, "in-memory", {}, 0});
    const QUrl url = mediaUrl(u"/media/m.jpg"_s);
    MediaDiskCache memoryOnly(QString(), network);
    EXPECT_EQ(await(memoryOnly.data(url)), "in-memory");
    EXPECT_EQ(await(memoryOnly.data(url)), "in-memory");
    // The two requests run one after the other, so there is no download to share, and with no disk
    // each needs its own GET.
    EXPECT_EQ(gets(u"/media/m.jpg"_s), 2);
    memoryOnly.store("stored", url);
    // The store() above is accepted without an error but keeps nothing.
    EXPECT_EQ(memoryOnly.cachedData(url), std::nullopt);
    EXPECT_EQ(memoryOnly.filePath(url), QString());
    EXPECT_EQ(memoryOnly.trim(-1), 0);
    EXPECT_EQ(memoryOnly.totalBytes(), 0);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}
