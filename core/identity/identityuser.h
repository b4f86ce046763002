#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace marovelle {

// The user signed in at the identity service. Its uid is the same text as the service's Profile.id.
struct IdentityUser {
    QString uid;
    std::optional<QString> email;
    QStringList providerIds; // "password", "google.com", "apple.com", in the service's order
    bool operator==(const IdentityUser&) const = default;
};

namespace identityprovider {
inline const QString password = QStringLiteral("password");
inline const QString google = QStringLiteral("google.com");
inline const QString apple = QStringLiteral("apple.com");
} // namespace identityprovider

} // namespace marovelle
