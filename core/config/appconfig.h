#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

namespace marovelle {

// The settings the program takes from its own bundle rather than from the user: the service's base URL and
// whether the identity service's configuration file ships beside the executable. Nothing is cached: each
// value is worked out again when it is read.
//
// There is no built-in service address to fall back on: a build that names none, or none usable, has no
// service, and the program stops before it makes anything (app/main.cpp) rather than send the member's
// sign-in to an address nobody chose.
class AppConfig {
public:
    // The configured "API_URL"; none when the build has no usable one.
    static std::optional<QUrl> apiURL();
    // True when the bundle folder holds the identity configuration file, whatever its content.
    static bool firebaseConfigured();

    // The folder the executable was installed in; the configuration file lives here.
    static QString bundleDirectory();
    static QString identityConfigurationPath(const QString& bundleDirectory = AppConfig::bundleDirectory());
    static bool firebaseConfigured(const QString& bundleDirectory);

    // The rules of "API_URL": only a string counts; spaces and tabs at both ends go (line breaks stay); blank
    // gives none. A value that is no valid URL, or that would send the token over plain http to another
    // machine, also gives none.
    static std::optional<QUrl> resolveApiURL(const QVariant& configured);
    // https anywhere; http only to this machine (tests and local runs).
    static bool isAcceptableServiceURL(const QUrl& url);

    static QString identityConfigurationFileName() { return QStringLiteral("GoogleService-Info.plist"); }

    AppConfig() = delete;
};

} // namespace marovelle
