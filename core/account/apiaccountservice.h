#pragma once

#include "accountservice.h"

namespace marovelle {

class APIClient;

// The account service over the one API client.
class APIAccountService final : public AccountService {
public:
    explicit APIAccountService(APIClient& api) : m_api(api) {}
    QCoro::Task<AccountDeletionSummary> deleteAccount(QString confirmEmail) override;

private:
    APIClient& m_api;
};

} // namespace marovelle
