#pragma once

#include "foundation/error.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace marovelle {

struct GoogleSignInResult {
    std::optional<QString> idToken;
    QString accessToken;
    bool operator==(const GoogleSignInResult&) const = default;
};

// An error of the Google sign-in client, with its own codes: Canceled (-5) is the user's choice and is never
// shown as an error.
class GoogleSignInError final : public Error {
public:
    enum Code : int { Unknown = -1, Canceled = -5 };
    GoogleSignInError(int code, QString message) : m_code(code), m_message(std::move(message)) {}
    int code() const { return m_code; }
    QString message() const override { return m_message; }

private:
    int m_code;
    QString m_message;
};

// The Google sign-in client: an interactive sign-in that yields Google's ID and access tokens.
class GoogleSignIn {
public:
    virtual ~GoogleSignIn() = default;
    virtual void setClientId(QString clientId) = 0;
    // Throws GoogleSignInError, or AuthorizationError(BrowserUnavailable) when no browser could be opened.
    virtual QCoro::Task<GoogleSignInResult> signIn() = 0;
    // Forgets the Google account of the last sign-in.
    virtual void signOut() = 0;
    // Withdraws the application's Google grant of the last sign-in and forgets the account. A client that
    // cannot withdraw it only forgets the account.
    virtual QCoro::Task<> disconnect()
    {
        signOut();
        co_return;
    }
};

} // namespace marovelle
