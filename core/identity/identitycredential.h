#pragma once

#include <QString>

#include <optional>

namespace marovelle {

// A person's name as Sign in with Apple hands it over (only at the first authorization).
struct PersonName {
    std::optional<QString> givenName;
    std::optional<QString> familyName;
    bool operator==(const PersonName&) const = default;
};

// What proves who the user is to the identity service. Holds secrets: never logged.
struct IdentityCredential {
    enum class Kind { Password, Google, Apple };

    Kind kind = Kind::Password;
    QString email;                        // Password
    QString password;                     // Password
    QString idToken;                      // Google and Apple
    QString accessToken;                  // Google
    QString rawNonce;                     // Apple: the text whose SHA-256 went into the request
    std::optional<PersonName> fullName;   // Apple

    static IdentityCredential emailPassword(QString email, QString password)
    {
        IdentityCredential c;
        c.kind = Kind::Password;
        c.email = std::move(email);
        c.password = std::move(password);
        return c;
    }
    static IdentityCredential google(QString idToken, QString accessToken)
    {
        IdentityCredential c;
        c.kind = Kind::Google;
        c.idToken = std::move(idToken);
        c.accessToken = std::move(accessToken);
        return c;
    }
    static IdentityCredential apple(QString idToken, QString rawNonce, std::optional<PersonName> fullName)
    {
        IdentityCredential c;
        c.kind = Kind::Apple;
        c.idToken = std::move(idToken);
        c.rawNonce = std::move(rawNonce);
        c.fullName = std::move(fullName);
        return c;
    }
    bool operator==(const IdentityCredential&) const = default;
};

} // namespace marovelle
