/*
 * Builds the three remote-print requests and sends them through the client, each as a coroutine
 * that finishes when the reply has been decoded. The body structs list their JSON keys in
 * fields(), and the job calls share one path builder. Parameters are taken by value, except the
 * client, so they stay alive in the coroutine while the request is under way.
 */
#include "printendpoints.h"

#include "printack.h"

#include "api/apiclient.h"
#include "api/pathsegment.h"

using namespace Qt::StringLiterals;

namespace marovelle::printapi {

namespace {

constexpr double timeoutSeconds = 20;

struct RegisterBody {
    QString deviceId;
    QString name;
    QString platform;
    bool enabled = false;
    QString appVersion;

    static constexpr auto fields()
    {
        return std::tuple{json::field("deviceId", &RegisterBody::deviceId), json::field("name", &RegisterBody::name),
                          json::field("platform", &RegisterBody::platform),
                          json::field("enabled", &RegisterBody::enabled),
                          json::field("appVersion", &RegisterBody::appVersion)};
    }
};

struct ClaimBody {
    QString deviceId;

    static constexpr auto fields() { return std::tuple{json::field("deviceId", &ClaimBody::deviceId)}; }
};

struct ResultBody {
    QString deviceId;
    bool ok = false;
    std::optional<QString> error; // left out when absent, never sent as null

    static constexpr auto fields()
    {
        return std::tuple{json::field("deviceId", &ResultBody::deviceId), json::field("ok", &ResultBody::ok),
                          json::field("error", &ResultBody::error)};
    }
};

// Only the id passes through api::segment(); the action is appended as it stands, so it must be a
// plain literal such as "claim".
QString jobPath(const QString& id, QLatin1StringView action)
{
    return u"/print/jobs/"_s + api::segment(id) + u'/' + action;
}

} // namespace

QCoro::Task<> registerPrintDevice(APIClient& client, QString deviceId, QString name, QString platform, bool enabled,
                                  QString appVersion)
{
    // Named arguments: GCC 12 destroys a braced temporary inside a co_await expression twice.
    Query query;
    // Filled by position: deviceId, name and platform are all strings, so swapping two would still
    // compile and send wrong data.
    RegisterBody body{std::move(deviceId), std::move(name), std::move(platform), enabled, std::move(appVersion)};
    co_await client.json<PrintAck>(u"PUT"_s, u"/print/devices"_s, std::move(query), std::move(body), timeoutSeconds);
}

QCoro::Task<> claimPrintJob(APIClient& client, QString id, QString deviceId)
{
    QString path = jobPath(id, "claim"_L1);
    Query query;
    ClaimBody body{std::move(deviceId)};
    co_await client.json<PrintAck>(u"POST"_s, std::move(path), std::move(query), std::move(body), timeoutSeconds);
}

QCoro::Task<> finishPrintJob(APIClient& client, QString id, QString deviceId, bool ok, std::optional<QString> error)
{
    QString path = jobPath(id, "result"_L1);
    Query query;
    // A success drops any error text the caller passed. A failure without text is sent with ok =
    // false and no "error" key.
    ResultBody body{std::move(deviceId), ok, ok ? std::nullopt : std::move(error)};
    co_await client.json<PrintAck>(u"POST"_s, std::move(path), std::move(query), std::move(body), timeoutSeconds);
}

} // namespace marovelle::printapi
