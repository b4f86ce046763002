#pragma once

#include "accountdeletionsummary.h"

#include <QCoroTask>

namespace marovelle {

// Deleting the signed-in user's account at the service. Failures throw as the API client does.
class AccountService {
public:
    virtual ~AccountService() = default;
    // Deletes the account's data; `confirmEmail` goes out exactly as given.
    virtual QCoro::Task<AccountDeletionSummary> deleteAccount(QString confirmEmail) = 0;
};

} // namespace marovelle
