// The session's side of deleting the account: the busy flag around the flow and the caches after it. The
// flow itself is AccountDeletion (account/).

#include "session.h"

#include "account/accountdeletion.h"
#include "foundation/filelistcache.h"

#include <QScopeGuard>

namespace marovelle {

std::unique_ptr<AccountDeletion> Session::makeAccountDeletion()
{
    AccountDeletion::Hooks hooks;
    hooks.googleCredential = [this]() -> QCoro::Task<IdentityCredential> { co_return co_await googleCredential(); };
    hooks.loginNotRemoved = whileAlive(this, [this](const QString& notice) {
        setNotice(notice);
        signOut();
    });
    return std::make_unique<AccountDeletion>(AccountDeletion::Parts{m_api.get(), m_services.identity, m_services.google,
                                                                    m_services.apple, m_services.clock},
                                             std::move(hooks));
}

QCoro::Task<AccountDeletionSummary> Session::deleteAccount(QString confirmEmail, ReauthMaterial reauth)
{
    const std::optional<QString> accountEmail = profile() ? std::optional<QString>(profile()->email) : std::nullopt;
    const IdentityUser user = m_accountDeletion->confirm(confirmEmail, accountEmail);

    setBusy(true);
    // Every way out, a thrown error included, clears the flag; the session may be gone by then.
    const auto notBusy = qScopeGuard(whileAlive(this, [this] { setBusy(false); }));
    const AccountDeletionSummary summary =
        co_await m_accountDeletion->run(user, std::move(confirmEmail), std::move(reauth));
    // Without a sign-out, the identity client reports the deleted user as signed out, and the listener takes
    // the app back to the sign-in screen.
    m_services.cache->removeAll();
    co_return AccountDeletionSummary(summary);
}

QCoro::Task<AppleIDCredential> Session::reauthorizeWithApple(QString hashedNonce)
{
    co_return co_await m_accountDeletion->reauthorizeWithApple(std::move(hashedNonce));
}

} // namespace marovelle
