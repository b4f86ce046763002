#pragma once

#include <QString>

#include <optional>

namespace marovelle {

// The bundle's version, build number and identifier as the places that show or send them read them. A value
// the build left empty counts as missing: each reader has its own stand-in for that.
struct BundleInfo {
    std::optional<QString> shortVersion;
    std::optional<QString> buildNumber;
    std::optional<QString> identifier;

    bool operator==(const BundleInfo&) const = default;

    // What the build wrote into the bundle information.
    static BundleInfo current();

    // "1.4 (27)", each missing value read as "0": the application version of a push device registration.
    QString deviceAppVersion() const;
    // "Phiên bản 1.4 (27)", each missing value read as "?": the profile screen's version line.
    QString versionLine() const;
};

} // namespace marovelle
