#include "pbxendpoints.h"

#include "api/apiclient.h"

using namespace Qt::StringLiterals;

namespace marovelle::callsapi {

QCoro::Task<PbxCredentials> pbxCredentials(APIClient& client)
{
    co_return co_await client.json<PbxCredentials>(u"GET"_s, u"/pbx/credentials"_s);
}

QCoro::Task<PbxCredentials> rotatePbxCredentials(APIClient& client)
{
    // Named arguments: GCC 12 destroys a braced temporary inside a co_await expression twice.
    Query query;
    EmptyBody body;
    co_return co_await client.json<PbxCredentials>(u"POST"_s, u"/pbx/credentials/rotate"_s, std::move(query),
                                                   std::move(body));
}

} // namespace marovelle::callsapi
