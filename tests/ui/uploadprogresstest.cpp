/*
 * Checks two display rules through static calls on plain numbers: how an upload's progress becomes
 * a percentage, a fraction and a text, and when the jump to the newest message is shown.
 */
#include "ui/jumptonewest.h"
#include "ui/uploadprogress.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using marovelle::JumpToNewest;
using marovelle::UploadProgress;

namespace {

TEST(UploadProgress, PercentAndIndicator)
{
    struct Case {
        double progress;
        int percent;
        double fraction;
    };
    // 0.125 is 12.5 percent and rounds up to 13; -0.4 and 1.2 are clamped to 0 and 1.
    const Case cases[] = {{0.125, 13, 0.125}, {0, 0, 0}, {-0.4, 0, 0}, {1.2, 100, 1}, {0.42, 42, 0.42},
                          {std::numeric_limits<double>::quiet_NaN(), 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(UploadProgress::percent(c.progress), c.percent);
        EXPECT_DOUBLE_EQ(UploadProgress::fraction(c.progress), c.fraction);
    }
    EXPECT_EQ(UploadProgress::text(u"Đang gửi ảnh…"_s, 0.42), u"Đang gửi ảnh… 42%"_s);
    EXPECT_EQ(UploadProgress::text(QString(), 0.5), u" 50%"_s);
}

TEST(UploadProgress, ValuesThatAreNotFiniteShowNothingUploaded)
{
    // Plus infinity gives 0, not the 100 that 1.2 gives, so clamping alone is not enough.
    const std::pair<const char*, double> cases[] = {
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"+inf", std::numeric_limits<double>::infinity()},
        {"-inf", -std::numeric_limits<double>::infinity()},
    };
    for (const auto& [name, progress] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(UploadProgress::text(u"Đang gửi ảnh…"_s, progress), u"Đang gửi ảnh… 0%"_s);
        EXPECT_EQ(UploadProgress::fraction(progress), 0.0);
        EXPECT_EQ(UploadProgress::percent(progress), 0);
    }
}

TEST(JumpToNewest, ShownOnlyBeyond160BelowAMeasuredList)
{
    // The gap is the second argument less the first: 560 - 400 = 160 stays hidden, 561 shows. A
    // first argument of 0 hides it even with a gap of 500.
    EXPECT_FALSE(JumpToNewest::shows(0, 500));
    EXPECT_FALSE(JumpToNewest::shows(400, 560));
    EXPECT_TRUE(JumpToNewest::shows(400, 561));
    EXPECT_FALSE(JumpToNewest::shows(400, 100));
}

} // namespace
