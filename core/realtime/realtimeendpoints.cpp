/*
 * Fetches the gateway login with one GET to /auth/im, the platform as its query item, and takes it
 * out of the reply's "im" object.
 */
#include "realtimeendpoints.h"

#include "api/apiclient.h"

using namespace Qt::StringLiterals;

namespace marovelle::realtimeapi {

namespace {

struct RealtimeReply {
    RealtimeCredentials im;
    static constexpr auto fields() { return std::tuple{json::field("im", &RealtimeReply::im)}; }
};

} // namespace

QCoro::Task<RealtimeCredentials> credentials(APIClient& client, QString platform)
{
    Query query{QueryItem{u"platform"_s, std::move(platform)}};
    const RealtimeReply reply = co_await client.json<RealtimeReply>(u"GET"_s, u"/auth/im"_s, std::move(query));
    co_return reply.im;
}

} // namespace marovelle::realtimeapi
