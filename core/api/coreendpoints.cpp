// The endpoints the core offers itself: sign-in and profile, the realtime and PBX credentials, push devices.

#include "apiclient.h"

#include "account/loginresponse.h"
#include "account/memberinfo.h"
#include "account/profile.h"
#include "calls/pbxcredentials.h"
#include "pathsegment.h"
#include "realtime/realtimecredentials.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// Keys are written in snake case, so the field leaves as "display_name".
struct DisplayNameBody {
    QString displayName;
    static constexpr auto fields() { return std::tuple{json::field("displayName", &DisplayNameBody::displayName)}; }
};

// The service wraps the profile in a "user" object; this type exists to unwrap it.
struct ProfileReply {
    Profile user;
    static constexpr auto fields() { return std::tuple{json::field("user", &ProfileReply::user)}; }
};

// Unwraps the credentials from the "im" object of the reply.
struct RealtimeReply {
    RealtimeCredentials im;
    static constexpr auto fields() { return std::tuple{json::field("im", &RealtimeReply::im)}; }
};

// Goes out with the keys token, environment, bundle_id and app_version.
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

// The empty body selects the json() overload that sends one, so the POST carries "{}" and a JSON
// content type.
QCoro::Task<LoginResponse> APIClient::login()
{
    Query query;
    EmptyBody body;
    co_return co_await json<LoginResponse>(u"POST"_s, u"/auth/login"_s, std::move(query), std::move(body));
}

// The name is sent as given, without a call to Profile::normalizedName, so the caller normalizes
// it first. The result is the profile from the reply, not the text that was sent.
QCoro::Task<Profile> APIClient::updateDisplayName(QString name)
{
    // A named body and query: GCC 12 destroys a braced temporary inside a co_await expression twice.
    Query query;
    DisplayNameBody body{std::move(name)};
    const ProfileReply reply =
        co_await json<ProfileReply>(u"PATCH"_s, u"/auth/me"_s, std::move(query), std::move(body));
    co_return reply.user;
}

QCoro::Task<RealtimeCredentials> APIClient::realtimeCredentials(QString platform)
{
    // The platform travels as a query item, which buildRequest encodes.
    Query query{QueryItem{u"platform"_s, std::move(platform)}};
    const RealtimeReply reply = co_await json<RealtimeReply>(u"GET"_s, u"/auth/im"_s, std::move(query));
    co_return reply.im;
}

// A GET without a body, so no Content-Type header is set.
QCoro::Task<PbxCredentials> APIClient::pbxCredentials()
{
    co_return co_await json<PbxCredentials>(u"GET"_s, u"/pbx/credentials"_s);
}

// Returns the credentials decoded from the rotation's own reply, so no second fetch is needed. As
// with other calls, a 401 makes performRaw send the POST once more.
QCoro::Task<PbxCredentials> APIClient::rotatePbxCredentials()
{
    Query query;
    EmptyBody body;
    co_return co_await json<PbxCredentials>(u"POST"_s, u"/pbx/credentials/rotate"_s, std::move(query),
                                            std::move(body));
}

QCoro::Task<QList<MemberInfo>> APIClient::members(QString workspaceId)
{
    // The id only picks the path. The "X-Workspace-Id" header still names the client's selected
    // workspace, which may be a different one.
    co_return co_await json<QList<MemberInfo>>(u"GET"_s, u"/workspaces/"_s + api::segment(workspaceId) + u"/members"_s);
}

QCoro::Task<> APIClient::registerDevice(QString token, bool sandbox, QString bundleId, QString appVersion)
{
    // The values are matched to the fields by position. All four are strings, so a changed order
    // would still compile and send them under the wrong keys.
    DeviceBody body{std::move(token), sandbox ? u"sandbox"_s : u"production"_s, std::move(bundleId),
                    std::move(appVersion)};
    Query query;
    // With EmptyResponse, success rests on the status alone: any reply from 200 to 299 will do,
    // whatever its body.
    co_await json<EmptyResponse>(u"POST"_s, u"/devices"_s, std::move(query), std::move(body));
}

QCoro::Task<> APIClient::unregisterDevice(QString token)
{
    // The token is encoded as one path segment, so a "/" in it cannot split the path.
    co_await json<EmptyResponse>(u"DELETE"_s, u"/devices/"_s + api::segment(token));
}

// Unlike registration, this reply is decoded, so a successful status with a malformed body still
// throws.
QCoro::Task<APIClient::PushTestResult> APIClient::sendTestPush()
{
    Query query;
    EmptyBody body;
    co_return co_await json<PushTestResult>(u"POST"_s, u"/devices/test"_s, std::move(query), std::move(body));
}

} // namespace marovelle
