#pragma once

#include "identity/applesignin.h"

#include <QString>

namespace marovelle {

// What proves the user's identity again before the account is deleted, by the way they signed in. Holds
// secrets: never logged.
struct ReauthMaterial {
    enum class Kind { Apple, Password, Google };

    Kind kind = Kind::Google;
    AppleIDCredential apple; // Apple: a fresh authorization
    QString rawNonce;        // Apple: the text whose SHA-256 went into that authorization
    QString password;        // Password: exactly as typed

    static ReauthMaterial withApple(AppleIDCredential credential, QString rawNonce)
    {
        ReauthMaterial m;
        m.kind = Kind::Apple;
        m.apple = std::move(credential);
        m.rawNonce = std::move(rawNonce);
        return m;
    }
    static ReauthMaterial withPassword(QString password)
    {
        ReauthMaterial m;
        m.kind = Kind::Password;
        m.password = std::move(password);
        return m;
    }
    // Google signs in again interactively during the deletion itself.
    static ReauthMaterial withGoogle() { return ReauthMaterial{}; }
};

} // namespace marovelle
