/*
 * Turns the build's constants into optional values, empty ones becoming missing, and formats them
 * as version texts.
 */
#include "bundleinfo.h"

#include "config/appinfo.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

std::optional<QString> present(const char16_t* text)
{
    const QString value = QString::fromUtf16(text);
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

} // namespace

BundleInfo BundleInfo::current()
{
    return BundleInfo{present(appinfo::shortVersion), present(appinfo::buildNumber), present(appinfo::bundleIdentifier)};
}

QString BundleInfo::deviceAppVersion() const
{
    // Version "1.4" without a build number gives "1.4 (0)", while versionLine() would show "(?)"
    // there.
    return shortVersion.value_or(u"0"_s) + u" ("_s + buildNumber.value_or(u"0"_s) + u')';
}

QString BundleInfo::versionLine() const
{
    return u"Phiên bản "_s + shortVersion.value_or(u"?"_s) + u" ("_s + buildNumber.value_or(u"?"_s) + u')';
}

} // namespace marovelle
