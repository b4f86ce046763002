#pragma once

#include "identitycredential.h"
#include "identityerror.h"
#include "identityuser.h"

#include <QCoroTask>

#include <functional>
#include <optional>

namespace marovelle {

// The client of the hosted identity service, as the session and the token provider use it. Failures are
// IdentityError values (cancellations stay CancelledError).
class IdentityClient {
public:
    using Listener = std::function<void(const std::optional<IdentityUser>& user)>;

    virtual ~IdentityClient() = default;

    // The listener is called on the GUI thread once with the current state soon after it is registered
    // (after a stored session has been restored), and again at every sign-in and sign-out.
    virtual int addAuthStateListener(Listener listener) = 0;
    virtual void removeAuthStateListener(int handle) = 0;

    virtual std::optional<IdentityUser> currentUser() const = 0;
    // The Google sign-in client id of the configuration, when it has one.
    virtual std::optional<QString> clientId() const = 0;

    // Makes the credential's user the current user.
    virtual QCoro::Task<IdentityUser> signIn(IdentityCredential credential) = 0;
    // The current user's ID token, refreshed at the service first when asked or when it is about to expire.
    virtual QCoro::Task<QString> idToken(bool forceRefresh) = 0;
    // Proves again that the current user is who they say (before a destructive action).
    virtual QCoro::Task<> reauthenticate(IdentityCredential credential) = 0;
    // Deletes the current user at the service; the client is signed out afterwards.
    virtual QCoro::Task<> deleteUser() = 0;
    // Withdraws the Sign in with Apple grant behind an authorization code (after the account was deleted).
    // A client that cannot do so fails with OperationNotAllowed.
    virtual QCoro::Task<> revokeAppleAuthorizationCode(QString code);
    // Forgets the current user. The listener hears of it even when removing the stored session failed.
    virtual QCoro::Task<> signOut() = 0;
    // Called the first time in this process that the signed-in user could not be kept for the next start
    // (no keyring to hold the session); the user stays signed in for this run. A client that keeps nothing
    // never calls it.
    virtual void setSessionNotKeptHandler(std::function<void()> handler) { (void)handler; }
};

inline QCoro::Task<> IdentityClient::revokeAppleAuthorizationCode(QString)
{
    throw IdentityError(IdentityError::OperationNotAllowed);
    co_return;
}

} // namespace marovelle
