#pragma once

#include "foundation/error.h"
#include "identitycredential.h"

#include <QByteArray>
#include <QCoroTask>

#include <optional>

namespace marovelle {

// What a Sign in with Apple authorization hands back.
struct AppleIDCredential {
    std::optional<QByteArray> identityToken;     // a JWT; absent when Apple sent none
    std::optional<QByteArray> authorizationCode; // kept for revoking the grant
    std::optional<PersonName> fullName;          // only at the first authorization
    std::optional<QString> email;
    bool operator==(const AppleIDCredential&) const = default;
};

// An error of the Apple authorization, with its codes: Canceled (1001) is the user's choice and is never
// shown as an error.
class AppleAuthorizationError final : public Error {
public:
    enum Code : int { Unknown = 1000, Canceled = 1001, InvalidResponse = 1002, Failed = 1004 };
    AppleAuthorizationError(int code, QString message) : m_code(code), m_message(std::move(message)) {}
    int code() const { return m_code; }
    QString message() const override { return m_message; }

private:
    int m_code;
    QString m_message;
};

// Runs the Sign in with Apple authorization with the SHA-256 of a nonce whose raw text the caller keeps.
class AppleSignIn {
public:
    virtual ~AppleSignIn() = default;
    // Throws AppleAuthorizationError, or AuthorizationError(BrowserUnavailable).
    virtual QCoro::Task<AppleIDCredential> authorize(QString hashedNonce) = 0;
    // The same for proving the user's identity again: asks for neither the name nor the e-mail where the
    // client can leave them out.
    virtual QCoro::Task<AppleIDCredential> reauthorize(QString hashedNonce)
    {
        co_return co_await authorize(std::move(hashedNonce));
    }
};

} // namespace marovelle
