#include "accountendpoints.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"

using namespace Qt::StringLiterals;

namespace marovelle::accountapi {

namespace {

struct DisplayNameBody {
    QString displayName;
    static constexpr auto fields() { return std::tuple{json::field("displayName", &DisplayNameBody::displayName)}; }
};

struct ProfileReply {
    Profile user;
    static constexpr auto fields() { return std::tuple{json::field("user", &ProfileReply::user)}; }
};

struct DeletionBody {
    QString confirmEmail;
    static constexpr auto fields() { return std::tuple{json::field("confirmEmail", &DeletionBody::confirmEmail)}; }
};

// Deleting a large shop's data takes the service a while: far longer than the usual 20 s.
constexpr double deletionTimeoutSeconds = 120;

} // namespace

QCoro::Task<LoginResponse> login(APIClient& client)
{
    // Named arguments: GCC 12 destroys a braced temporary inside a co_await expression twice.
    Query query;
    EmptyBody body;
    co_return co_await client.json<LoginResponse>(u"POST"_s, u"/auth/login"_s, std::move(query), std::move(body));
}

QCoro::Task<Profile> updateDisplayName(APIClient& client, QString name)
{
    // A named body: GCC 12 destroys a braced temporary inside a co_await expression twice.
    Query query;
    DisplayNameBody body{std::move(name)};
    const ProfileReply reply =
        co_await client.json<ProfileReply>(u"PATCH"_s, u"/auth/me"_s, std::move(query), std::move(body));
    co_return reply.user;
}

QCoro::Task<QList<MemberInfo>> members(APIClient& client, QString workspaceId)
{
    co_return co_await client.json<QList<MemberInfo>>(u"GET"_s,
                                                   u"/workspaces/"_s + api::segment(workspaceId) + u"/members"_s);
}

QCoro::Task<AccountDeletionSummary> deleteAccount(APIClient& client, QString confirmEmail)
{
    Query query; // named: see login
    DeletionBody body{std::move(confirmEmail)};
    co_return co_await client.json<AccountDeletionSummary>(u"DELETE"_s, u"/account"_s, std::move(query), std::move(body),
                                                        deletionTimeoutSeconds);
}

} // namespace marovelle::accountapi
