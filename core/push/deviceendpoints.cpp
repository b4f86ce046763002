/*
 * Registers and removes a device's push token and requests a test notification, each as a single
 * request through the API client.
 */
#include "deviceendpoints.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"

using namespace Qt::StringLiterals;

namespace marovelle::pushapi {

namespace {

// The body of a registration; fields() ties each member to its JSON key.
struct DeviceBody {
    QString token;
    QString environment;
    QString bundleId;
    QString appVersion;
    static constexpr auto fields()
    {
        return std::tuple{json::field("token", &DeviceBody::token), json::field("environment", &DeviceBody::environment),
                          json::field("bundleId", &DeviceBody::bundleId),
                          json::field("appVersion", &DeviceBody::appVersion)};
    }
};

} // namespace

QCoro::Task<> registerDevice(APIClient& client, QString token, bool sandbox, QString bundleId, QString appVersion)
{
    // Named arguments: GCC 12 destroys a braced temporary inside a co_await expression twice.
    Query query;
    // The flag is sent as a word: true becomes "sandbox", false "production".
    DeviceBody body{std::move(token), sandbox ? u"sandbox"_s : u"production"_s, std::move(bundleId),
                    std::move(appVersion)};
    co_await client.json<EmptyResponse>(u"POST"_s, u"/devices"_s, std::move(query), std::move(body));
}

QCoro::Task<> unregisterDevice(APIClient& client, QString token)
{
    // The token is part of the path here, not of a body, so it goes through api::segment() first.
    co_await client.json<EmptyResponse>(u"DELETE"_s, u"/devices/"_s + api::segment(token));
}

QCoro::Task<PushTestResult> sendTestPush(APIClient& client)
{
    Query query; // named: see registerDevice
    // The request carries no parameters, only an empty body.
    EmptyBody body;
    co_return co_await client.json<PushTestResult>(u"POST"_s, u"/devices/test"_s, std::move(query), std::move(body));
}

} // namespace marovelle::pushapi
