// The account endpoints of the API client, and the account service over them.

#include "apiaccountservice.h"

#include "api/apiclient.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

struct DeletionBody {
    QString confirmEmail;
    static constexpr auto fields() { return std::tuple{json::field("confirmEmail", &DeletionBody::confirmEmail)}; }
};

// Deleting a large shop's data takes the service a while: far longer than the usual 20 s.
constexpr double deletionTimeoutSeconds = 120;

} // namespace

QCoro::Task<AccountDeletionSummary> APIClient::deleteAccount(QString confirmEmail)
{
    Query query;
    DeletionBody body{std::move(confirmEmail)}; // named: see updateDisplayName
    co_return co_await json<AccountDeletionSummary>(u"DELETE"_s, u"/account"_s, std::move(query), std::move(body),
                                                    deletionTimeoutSeconds);
}

QCoro::Task<AccountDeletionSummary> APIAccountService::deleteAccount(QString confirmEmail)
{
    co_return co_await m_api.deleteAccount(std::move(confirmEmail));
}

} // namespace marovelle
