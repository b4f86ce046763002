#pragma once

#include "foundation/error.h"

namespace marovelle {

// An error of the identity service client: its own numeric code (the codes the rest of the program tests
// are named below) and a Vietnamese text for the sign-in screen.
class IdentityError final : public Error {
public:
    enum Code : int {
        InvalidCredential = 17004,
        UserDisabled = 17005,
        OperationNotAllowed = 17006,
        EmailAlreadyInUse = 17007,
        InvalidEmail = 17008,
        WrongPassword = 17009,
        TooManyRequests = 17010,
        UserNotFound = 17011,
        RequiresRecentLogin = 17014,
        InvalidUserToken = 17017,
        NetworkError = 17020,
        UserTokenExpired = 17021,
        InvalidAPIKey = 17023,
        UserMismatch = 17024,
        CredentialAlreadyInUse = 17025,
        WeakPassword = 17026,
        MissingEmail = 17034,
        KeychainError = 17995,
        InternalError = 17999,
    };

    explicit IdentityError(int code);
    IdentityError(int code, QString message) : m_code(code), m_message(std::move(message)) {}

    int code() const { return m_code; }
    QString message() const override { return m_message; }

    // The error of a refusal by the service, from its reply's error message such as "INVALID_PASSWORD" or
    // "TOO_MANY_ATTEMPTS_TRY_LATER : Access to this account has been temporarily disabled".
    static IdentityError fromServer(const QString& serverMessage);
    static int codeForServerMessage(const QString& serverMessage);

    // The stored session is no longer accepted: the client forgets the user.
    bool endsSession() const
    {
        return m_code == UserTokenExpired || m_code == InvalidUserToken || m_code == UserNotFound
               || m_code == UserDisabled;
    }

private:
    int m_code;
    QString m_message;
};

} // namespace marovelle
