/*
 * Forwards account calls to the endpoint functions, lending them the client it only references.
 */
#include "apiaccountservice.h"

#include "accountendpoints.h"

namespace marovelle {

QCoro::Task<AccountDeletionSummary> APIAccountService::deleteAccount(QString confirmEmail)
{
    co_return co_await accountapi::deleteAccount(m_api, std::move(confirmEmail));
}

} // namespace marovelle
