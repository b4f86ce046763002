#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace marovelle {

// The identity service's configuration, read from the property list that ships beside the executable
// (GoogleService-Info.plist). Its keys: API_KEY and CLIENT_ID as the identity service issues them,
// CLIENT_SECRET for a desktop Google client when it has one, APPLE_SERVICE_ID for Sign in with Apple on the
// web, and, for tests and local runs, the service addresses (IDENTITY_URL, SECURE_TOKEN_URL,
// GOOGLE_AUTHORIZATION_URL, GOOGLE_TOKEN_URL, GOOGLE_REVOCATION_URL, APPLE_AUTHORIZATION_URL). An address
// that is neither https nor on this machine is ignored in favour of the real service's.
struct IdentityConfig {
    QString apiKey;
    std::optional<QString> clientId;
    std::optional<QString> clientSecret;
    std::optional<QString> appleServiceId;
    QUrl identityURL = QUrl(QStringLiteral("https://identitytoolkit.googleapis.com"));
    QUrl secureTokenURL = QUrl(QStringLiteral("https://securetoken.googleapis.com"));
    QUrl googleAuthorizationURL = QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
    QUrl googleTokenURL = QUrl(QStringLiteral("https://oauth2.googleapis.com/token"));
    QUrl googleRevocationURL = QUrl(QStringLiteral("https://oauth2.googleapis.com/revoke"));
    QUrl appleAuthorizationURL = QUrl(QStringLiteral("https://appleid.apple.com/auth/authorize"));
    bool operator==(const IdentityConfig&) const = default;

    // Absent when the file is missing or is no property list of strings.
    static std::optional<IdentityConfig> load(const QString& path);
    static std::optional<IdentityConfig> parse(const QByteArray& propertyList);
};

} // namespace marovelle
