/*
 * Runs the image loader against a real disk cache and memory cache, with the fake service
 * supplying the downloads. Setting a source either draws at once from memory or starts a
 * background load, so the tests turn the event loop until the phase or the picture changes. Reply
 * gates hold a download open while a test switches the source or destroys the loader. The
 * `DecodePicture` tests call the decoder directly and need neither loader nor service.
 */
#include "mediatestsupport.h"

#include "media/imageloader.h"
#include "media/imagememory.h"
#include "media/mediadiskcache.h"
#include "testsupport.h"

#include <QFileInfo>
#include <QSignalSpy>

using namespace marovelle;
using namespace marovelle::testing;
using marovelle::fakes::FakeReply;
using namespace Qt::StringLiterals;

namespace {

using Phase = ImageLoader::Phase;

// The loader works on `cache` and `memory`, so both are created before it and outlive it. Each
// test starts with an empty memory cache and no source set.
class ImageLoaderTest : public MediaFixture {
protected:
    void SetUp() override
    {
        MediaFixture::SetUp();
        cache = std::make_unique<MediaDiskCache>(folder.filePath(u"MediaCache"_s), network);
        loader = std::make_unique<ImageLoader>(*cache, memory);
    }

    void TearDown() override
    {
        // The loader goes first, so nothing is left to receive a picture while the remaining
        // downloads run out.
        loader.reset();
        // Let downloads that the cache still owns end before it goes, so no frame outlives the test.
        spinUntil([&] { return cache->downloadsInFlight() == 0; });
    }

    // Serves a picture, held at `gate` when one is given.
    void serve(const QString& path, QColor colour, const fakes::ReplyGate* gate = nullptr)
    {
        // Every picture served is 8 × 6 pixels of one colour: the size and a single pixel are
        // enough to tell which one is shown. Serving a path again replaces its earlier reply.
        const FakeReply reply{200, solidPng(8, 6, colour), {}, 0};
        service.on("GET", path, gate ? reply.heldBy(*gate) : reply);
    }

    // Only tells the end of a first load. Once a picture is shown the phase stays `Success` while
    // the next one loads, so later waits have to look at the phase or pixel they expect.
    bool settled() const { return loader->phase() != Phase::Empty; }

    ImageMemory memory{ImageMemory::defaultCostLimit};
    std::unique_ptr<MediaDiskCache> cache;
    std::unique_ptr<ImageLoader> loader;
};

} // namespace

TEST_F(ImageLoaderTest, NoSourceIsEmptyAndTouchesNothing)
{
    // Attached before the call to catch a signal sent from within it. Going from no source to no
    // source is no change and must not be announced.
    QSignalSpy phases(loader.get(), &ImageLoader::phaseChanged);
    loader->setSource(QUrl());
    EXPECT_EQ(loader->phase(), Phase::Empty);
    EXPECT_TRUE(loader->image().isNull());
    EXPECT_EQ(phases.count(), 0);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(ImageLoaderTest, LoadsDecodesAndRemembersThePicture)
{
    serve(u"/media/red.png"_s, Qt::red);
    QUrl url = mediaUrl(u"/media/red.png"_s);
    // The query stands for a signature that may differ between two links to the same picture.
    url.setQuery(u"sig=1"_s);
    QSignalSpy images(loader.get(), &ImageLoader::imageChanged);
    loader->setSource(url);
    EXPECT_EQ(loader->phase(), Phase::Empty); // nothing in memory yet: the load runs in the background
    ASSERT_TRUE(spinUntil([&] { return settled(); }));

    EXPECT_EQ(loader->phase(), Phase::Success);
    EXPECT_EQ(loader->image().size(), QSize(8, 6));
    EXPECT_EQ(loader->image().pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(images.count(), 1);
    EXPECT_TRUE(memory.image(url));

    // Another item for the same picture with another signature draws it at once, with no load at all.
    QUrl resigned = url;
    // Memory finds the picture under a different query, so the phase is already `Success` when
    // `setSource` returns, without turning the event loop. The single GET counted below confirms
    // that the disk cache was not asked to download again either.
    resigned.setQuery(u"sig=2"_s);
    ImageLoader second(*cache, memory);
    second.setSource(resigned);
    EXPECT_EQ(second.phase(), Phase::Success);
    EXPECT_EQ(second.image().size(), QSize(8, 6));
    EXPECT_EQ(gets(u"/media/red.png"_s), 1);
}

// The download itself succeeds and only decoding fails. The loader then fetches the bytes once
// more, in case the cached file was damaged, and gives up when they do not decode either: two
// GETs, then `CannotDecode`.
TEST_F(ImageLoaderTest, BytesThatAreNoPictureFailWithCannotDecode)
{
    service.on("GET", u"/media/notes.txt"_s, FakeReply{200, "Đây không phải ảnh", {}, 0});
    const QUrl url = mediaUrl(u"/media/notes.txt"_s);
    loader->setSource(url);
    ASSERT_TRUE(spinUntil([&] { return settled(); }));
    EXPECT_EQ(loader->phase(), Phase::Failure);
    ASSERT_TRUE(loader->error());
    EXPECT_EQ(loader->error()->code(), MediaError::Code::CannotDecode);
    EXPECT_TRUE(loader->image().isNull());
    EXPECT_FALSE(memory.image(url));
    EXPECT_TRUE(QFileInfo::exists(cache->filePath(url))); // the bytes themselves stay on disk
    EXPECT_EQ(gets(u"/media/notes.txt"_s), 2); // fetched once more, as for a broken file of the cache
}

TEST_F(ImageLoaderTest, AFailedDownloadFailsAndReloadTriesAgain)
{
    service.on("GET", u"/media/gone.png"_s, FakeReply::json(404, R"({"message":"x"})"));
    loader->setSource(mediaUrl(u"/media/gone.png"_s));
    ASSERT_TRUE(spinUntil([&] { return settled(); }));
    EXPECT_EQ(loader->phase(), Phase::Failure);
    ASSERT_TRUE(loader->error());
    EXPECT_EQ(loader->error()->code(), MediaError::Code::BadServerResponse);

    // From here the same path answers with a picture. `reload` needs no new URL, and success also
    // clears the earlier error.
    serve(u"/media/gone.png"_s, Qt::green);
    loader->reload();
    // Waits for `Success` itself, since `settled()` could already be true from the failure before.
    ASSERT_TRUE(spinUntil([&] { return loader->phase() == Phase::Success; }));
    // One GET for the 404 and one for the reload: a refused download is not repeated on its own,
    // unlike bytes that do not decode.
    EXPECT_EQ(gets(u"/media/gone.png"_s), 2);
    EXPECT_FALSE(loader->error());
}

TEST_F(ImageLoaderTest, AStaleLoadNeverReplacesANewerPicture)
{
    fakes::ReplyGate slow;
    serve(u"/media/slow.png"_s, Qt::red, &slow);
    serve(u"/media/fast.png"_s, Qt::blue);
    loader->setSource(mediaUrl(u"/media/slow.png"_s));
    // Makes sure the slow request is really under way; otherwise the switch of source could come
    // before there was any stale load to test.
    ASSERT_TRUE(slow.waitForArrivals(1));
    loader->setSource(mediaUrl(u"/media/fast.png"_s));
    ASSERT_TRUE(spinUntil([&] { return loader->phase() == Phase::Success; }));
    EXPECT_EQ(loader->image().pixelColor(1, 1), QColor(Qt::blue));
    slow.release();

    // The slow download still completes into the disk cache (it belongs to the cache, not to the item) …
    ASSERT_TRUE(spinUntil([&] { return QFileInfo::exists(cache->filePath(mediaUrl(u"/media/slow.png"_s))); }));
    ASSERT_TRUE(spinUntil([&] { return cache->downloadsInFlight() == 0; }));
    // Gives anything still queued by the finished download a chance to run, so a late delivery
    // would show in the checks below.
    QCoreApplication::processEvents();
    // … but never reaches the item, nor the memory cache.
    EXPECT_EQ(loader->image().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_FALSE(memory.image(mediaUrl(u"/media/slow.png"_s)));
}

// Changing from one picture to another never passes through `Empty`, which avoids a blank flash.
// Only an empty source clears the picture, and it does so within the call.
TEST_F(ImageLoaderTest, ThePreviousPictureStaysUntilTheNextOneIsReady)
{
    fakes::ReplyGate two;
    serve(u"/media/one.png"_s, Qt::red);
    serve(u"/media/two.png"_s, Qt::green, &two);
    loader->setSource(mediaUrl(u"/media/one.png"_s));
    ASSERT_TRUE(spinUntil([&] { return settled(); }));

    loader->setSource(mediaUrl(u"/media/two.png"_s));
    ASSERT_TRUE(two.waitForArrivals(1));
    EXPECT_EQ(loader->phase(), Phase::Success);
    EXPECT_EQ(loader->image().pixelColor(1, 1), QColor(Qt::red));
    two.release();
    // Waits for the colour, because the phase is `Success` both before and after the change.
    ASSERT_TRUE(spinUntil([&] { return loader->image().pixelColor(1, 1) == QColor(Qt::green); }));

    // An empty source shows nothing at once.
    loader->setSource(QUrl());
    EXPECT_EQ(loader->phase(), Phase::Empty);
    EXPECT_TRUE(loader->image().isNull());
}

TEST_F(ImageLoaderTest, ALoaderDestroyedMidLoadLeavesQuietly)
{
    fakes::ReplyGate late;
    serve(u"/media/late.png"_s, Qt::red, &late);
    loader->setSource(mediaUrl(u"/media/late.png"_s));
    ASSERT_TRUE(late.waitForArrivals(1));
    // The reply is still held at its gate, so the load is certain to be unfinished when the loader
    // goes. The cache owns the download and completes it alone.
    loader.reset();
    late.release();
    ASSERT_TRUE(spinUntil([&] { return cache->downloadsInFlight() == 0; }));
    QCoreApplication::processEvents();
    // The finished bytes are not decoded into memory on behalf of a loader that is gone.
    EXPECT_FALSE(memory.image(mediaUrl(u"/media/late.png"_s)));
}

TEST(DecodePicture, AppliesTheOrientationAndPreparesForDrawing)
{
    // A picture without alpha comes out as RGB32 and one with alpha as premultiplied ARGB32, the
    // formats Qt's raster painting handles without converting at each draw.
    QImage opaque(4, 2, QImage::Format_RGB888);
    opaque.fill(Qt::yellow);
    EXPECT_EQ(decodePicture(encodedImage(opaque, "PNG")).format(), QImage::Format_RGB32);
    QImage clear(4, 2, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    EXPECT_EQ(decodePicture(encodedImage(clear, "PNG")).format(), QImage::Format_ARGB32_Premultiplied);
    // A GIF signature alone is not enough: content that cannot be decoded gives a null image, and
    // so do empty bytes at the end.
    EXPECT_TRUE(decodePicture("GIF89a but not really").isNull());

    // A photo stored sideways with a quarter-turn tag is drawn upright.
    QImage sideways(40, 20, QImage::Format_RGB32);
    sideways.fill(Qt::blue);
    const QImage upright = decodePicture(withExifOrientation(encodedImage(sideways, "JPEG"), 6));
    EXPECT_EQ(upright.size(), QSize(20, 40));
    EXPECT_TRUE(decodePicture({}).isNull());
}

// A bubble draws a photo at most a few hundred points large: it is decoded to fit that (upright, never
// enlarged) and kept in memory apart from the same photo at full size, which the viewer decodes for itself.
TEST(DecodePicture, FitsWithinTheGivenSizeUprightAndNeverEnlarged)
{
    // At 4:3, the 240 × 320 box is limited by its width: 240 / 1280 = 0.1875, and 960 × 0.1875 =
    // 180. The sideways copy is 960 × 1280 once upright, so a scale of 0.25 fills the same box
    // exactly. Fitting before the turn would give 180 × 240 instead.
    QImage photo(1280, 960, QImage::Format_RGB32);
    photo.fill(Qt::green);
    const QByteArray jpeg = encodedImage(photo, "JPEG");
    const struct {
        const char* name;
        QByteArray bytes;
        QSize fit;
        QSize expected;
    } cases[] = {
        {"landscape into a portrait box", jpeg, QSize(240, 320), QSize(240, 180)},
        {"at twice the pixel ratio", jpeg, QSize(480, 640), QSize(480, 360)},
        {"larger box: full size", jpeg, QSize(2000, 2000), QSize(1280, 960)},
        {"no box: full size", jpeg, QSize(), QSize(1280, 960)},
        {"stored sideways, fitted upright", withExifOrientation(jpeg, 6), QSize(240, 320), QSize(240, 320)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodePicture(c.bytes, c.fit).size(), c.expected);
    }
}

TEST_F(ImageLoaderTest, AFittedPictureIsKeptApartFromTheFullSize)
{
    serve(u"/media/red.png"_s, Qt::red);
    const QUrl url = mediaUrl(u"/media/red.png"_s);
    // Set before the source so that the very first load already decodes to this box.
    loader->setFit(QSize(4, 4));
    loader->setSource(url);
    ASSERT_TRUE(spinUntil([&] { return settled(); }));
    // 8 × 6 into 4 × 4 is halved to 4 × 3. Memory files it under the box that was asked for, 4 ×
    // 4, not under the resulting size.
    EXPECT_EQ(loader->image().size(), QSize(4, 3));
    EXPECT_TRUE(memory.image(url, QSize(4, 4)));
    EXPECT_FALSE(memory.image(url)) << "the full size is not what the bubble kept";
    // The cost is the size in bytes: 4 × 3 pixels at 4 bytes each, 48 in all.
    EXPECT_EQ(memory.largestCost(), 4 * 3 * 4);

    // Without a fit the small copy does not serve this loader, so it decodes the full 8 × 6.
    // Memory then holds two entries for the one URL.
    ImageLoader viewer(*cache, memory);
    viewer.setSource(url);
    ASSERT_TRUE(spinUntil([&] { return viewer.phase() != Phase::Empty; }));
    EXPECT_EQ(viewer.image().size(), QSize(8, 6));
    EXPECT_EQ(memory.count(), 2);
    EXPECT_EQ(gets(u"/media/red.png"_s), 1) << "the bytes come from the disk cache";
}
