#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

namespace marovelle {

// The settings the program takes from its own bundle rather than from the user: the service's base URL and
// whether the identity service's configuration file ships beside the executable. Nothing is cached: each
// value is worked out again when it is read.
class AppConfig {
public:
    // The configured "API_URL", else the built-in address of the service.
    static QUrl apiURL();
    // True when the bundle folder holds the identity configuration file, whatever its content.
    static bool firebaseConfigured();

    // The folder the executable was installed in; the configuration file lives here.
    static QString bundleDirectory();
    static QString identityConfigurationPath(const QString& bundleDirectory = AppConfig::bundleDirectory());
    static bool firebaseConfigured(const QString& bundleDirectory);

    static QUrl defaultApiURL();
    // The rules of "API_URL": only a string counts; spaces and tabs at both ends go (line breaks stay); blank
    // gives the default. A value that is no valid URL, or that would send the token over plain http to
    // another machine, also gives the default.
    static QUrl resolveApiURL(const QVariant& configured);
    // https anywhere; http only to this machine (tests and local runs).
    static bool isAcceptableServiceURL(const QUrl& url);

    static QString identityConfigurationFileName() { return QStringLiteral("GoogleService-Info.plist"); }

    AppConfig() = delete;
};

} // namespace marovelle
