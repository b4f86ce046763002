#pragma once

#include "accountdeletionsummary.h"
#include "identity/applesignin.h"
#include "identity/identitycredential.h"
#include "identity/identityuser.h"
#include "reauthmaterial.h"

#include <QCoroTask>

#include <functional>
#include <optional>

namespace marovelle {

class APIClient;
class Clock;
class GoogleSignIn;
class IdentityClient;

// Deleting the signed-in user's account for good: the confirmation, the re-authentication, the service's
// deletion, the withdrawal of the Apple or Google grant and the deletion of the identity-service user. The
// session owns one over its own parts and wires the hooks; it keeps the busy flag and the caches.
class AccountDeletion {
public:
    struct Parts {
        APIClient* api = nullptr;
        IdentityClient* identity = nullptr; // null: nobody can be signed in
        GoogleSignIn* google = nullptr;
        AppleSignIn* apple = nullptr;
        Clock* clock = nullptr;
    };
    struct Hooks {
        // A Google credential for the re-authentication, through the owner's sign-in path.
        std::function<QCoro::Task<IdentityCredential>()> googleCredential;
        // The data is gone but the identity user could not be deleted: show the notice and sign out.
        std::function<void(const QString& notice)> loginNotRemoved;
    };

    AccountDeletion(Parts parts, Hooks hooks) : m_parts(parts), m_hooks(std::move(hooks)) {}

    // The signed-in identity user, when the typed e-mail matches the account's; throws AccountDeletionError
    // otherwise. Returns at once.
    IdentityUser confirm(const QString& confirmEmail, const std::optional<QString>& accountEmail) const;
    // From the re-authentication on; returns what the service did to the workspaces. Throws
    // AccountDeletionError with the designed texts, or the error of a lower layer unchanged.
    QCoro::Task<AccountDeletionSummary> run(IdentityUser user, QString confirmEmail, ReauthMaterial reauth);
    // A fresh Sign in with Apple authorization that asks for nothing but the identity.
    QCoro::Task<AppleIDCredential> reauthorizeWithApple(QString hashedNonce);

private:
    Parts m_parts;
    Hooks m_hooks;
};

} // namespace marovelle
