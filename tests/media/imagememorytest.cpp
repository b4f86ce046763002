/*
 * Checks the in-memory picture cache: what a picture costs, how the total is kept within a limit,
 * and which URLs share an entry. The pictures are blank ones of a chosen pixel size, so the
 * expected costs can be worked out by hand. The eviction test is one running story: each step
 * starts from the entries and the total that the step before it left, so its lines can't be
 * reordered.
 */
#include "media/imagememory.h"

#include <gtest/gtest.h>

#include <limits>

using namespace marovelle;
using namespace Qt::StringLiterals;

namespace {

// Width and height are device pixels. The scale changes only how many points they stand for, not
// the bytes held.
QImage imageOf(int width, int height, double scale = 1.0)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace

TEST(ImageMemory, CostIsTheBitmapSizeAtFourBytesAPixel)
{
    const struct {
        const char* name;
        QImage image;
        qint64 cost;
    } cases[] = {
        // 100 × 50 points at scale 2 are 200 × 100 pixels: 100 × 50 × 2 × 2 × 4.
        {"100 x 50 points at scale 2", imageOf(200, 100, 2.0), 80'000},
        {"100 x 50 points at scale 1", imageOf(100, 50), 20'000},
        {"one pixel", imageOf(1, 1), 4},
        {"odd pixels at scale 3", imageOf(101, 7, 3.0), 101 * 7 * 4},
        {"null image", QImage(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageMemory::cost(c.image), c.cost);
    }
}

TEST(ImageMemory, TheSharedCacheHoldsUpTo120MiB)
{
    EXPECT_EQ(ImageMemory::shared().costLimit(), 125'829'120);
    EXPECT_EQ(&ImageMemory::shared(), &ImageMemory::shared());
}

TEST(ImageMemory, TotalCostStaysWithinTheLimitAndTheLeastRecentlyUsedGoFirst)
{
    ImageMemory memory(100'000);
    const QUrl a(u"https://cdn.vn/a.jpg"_s), b(u"https://cdn.vn/b.jpg"_s), c(u"https://cdn.vn/c.jpg"_s);
    memory.set(imageOf(100, 100), a); // 40,000 each
    memory.set(imageOf(100, 100), b);
    ASSERT_TRUE(memory.image(a)); // a is now more recent than b
    memory.set(imageOf(100, 100), c);
    EXPECT_LE(memory.totalCost(), 100'000);
    // Three pictures would cost 120,000, so b is dropped, and a and c remain at 2 × 40,000.
    EXPECT_EQ(memory.totalCost(), 80'000);
    EXPECT_TRUE(memory.image(a));
    EXPECT_FALSE(memory.image(b));
    EXPECT_TRUE(memory.image(c));

    // Replacing an entry replaces its cost too.
    memory.set(imageOf(50, 50), c);
    // 40,000 for a plus 50 × 50 × 4 = 10,000 for c.
    EXPECT_EQ(memory.totalCost(), 50'000);

    // A picture dearer than the whole limit is not kept and does not push the others out.
    memory.set(imageOf(200, 200), QUrl(u"https://cdn.vn/huge.jpg"_s));
    // 200 × 200 × 4 = 160,000, more than the limit even for an empty cache.
    EXPECT_FALSE(memory.image(QUrl(u"https://cdn.vn/huge.jpg"_s)));
    EXPECT_EQ(memory.count(), 2);
}

TEST(ImageMemory, KeysIgnoreTheQueryButNotTheFragment)
{
    ImageMemory memory;
    const QImage picture = imageOf(4, 4);
    memory.set(picture, QUrl(u"https://cdn.vn/p/1.jpg?sig=1"_s));
    EXPECT_TRUE(memory.image(QUrl(u"https://cdn.vn/p/1.jpg?sig=2"_s)));
    EXPECT_TRUE(memory.image(QUrl(u"https://cdn.vn/p/1.jpg"_s)));
    EXPECT_FALSE(memory.image(QUrl(u"https://cdn.vn/p/1.jpg#zoom"_s)));
    EXPECT_FALSE(memory.image(QUrl(u"https://cdn.vn/p/2.jpg?sig=1"_s)));

    // A URL that does not parse is its own key, query included.
    const QUrl broken(u"http://[::1/a.jpg?x=1"_s);
    ASSERT_FALSE(broken.isValid());
    memory.set(picture, broken);
    EXPECT_TRUE(memory.image(broken));
}
