/*
 * Checks how a bundle's version texts are put together when some of its values are missing, and
 * that the running build carries all three values.
 */
#include "config/bundleinfo.h"

#include <gtest/gtest.h>

using namespace marovelle;
using namespace Qt::StringLiterals;

TEST(BundleInfo, VersionTextsFallBackPerMissingValue)
{
    // The two texts fill a missing build number differently: the device text puts 0, while the
    // line people read puts a question mark.
    const struct {
        const char* name;
        BundleInfo bundle;
        QString device;
        QString line;
    } cases[] = {
        {"both known", {u"1.4"_s, u"27"_s, std::nullopt}, u"1.4 (27)"_s, u"Phiên bản 1.4 (27)"_s},
        {"no build number", {u"1.4"_s, std::nullopt, std::nullopt}, u"1.4 (0)"_s, u"Phiên bản 1.4 (?)"_s},
        {"nothing known", {}, u"0 (0)"_s, u"Phiên bản ? (?)"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bundle.deviceAppVersion(), c.device);
        EXPECT_EQ(c.bundle.versionLine(), c.line);
    }
    // What the build wrote: the project version and the configured build number.
    const BundleInfo built = BundleInfo::current();
    EXPECT_TRUE(built.shortVersion && built.buildNumber && built.identifier);
}
