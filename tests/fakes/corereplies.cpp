/*
 * Builds the JSON bodies a signed-in session reads from the core endpoints, and next to most of
 * them the decoded record a test compares with. The two halves are written out separately, so a
 * changed value has to be changed in both. install() ties bodies to routes. Nearly all replies are
 * computed once at that moment; only the rename looks at the request it is answering.
 */
#include "corereplies.h"

#include "fakeservice.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

// Shares id, email and photo with login(), so a decoded rename differs from the signed-in profile
// in the display name alone.
QJsonObject userObject(const QString& displayName)
{
    return QJsonObject{{u"id"_s, CoreReplies::userId()},
                       {u"email"_s, u"lan@tiembanh.vn"_s},
                       {u"display_name"_s, displayName},
                       {u"photo_url"_s, u"https://cdn.example.vn/u/lan.jpg"_s}};
}

QString defaultName()
{
    return u"Nguyễn Thị Lan"_s;
}

} // namespace

// The adjacent raw strings join with no newline between them. "created_at" and "plan" have no
// counterpart in login(), so decoding has to get past keys the expected record does not set.
QByteArray CoreReplies::loginJson()
{
    return R"({"user":{"id":"u-lan","email":"lan@tiembanh.vn","display_name":"Nguyễn Thị Lan",)"
           R"("photo_url":"https://cdn.example.vn/u/lan.jpg","created_at":"2024-01-05T08:00:00Z"},)"
           R"("workspaces":[{"id":"ws-own","name":"Tiệm Bánh Lan","owner_id":"u-lan","plan":"pro"},)"
           R"({"id":"ws-team","name":"Cửa hàng Phố Huế","owner_id":"u-boss"}]})";
}

// Workspaces stand in the order of loginJson(). The first has the user as owner and the second
// "u-boss", which is the difference that permission tests build on.
LoginResponse CoreReplies::login()
{
    return LoginResponse{
        Profile{userId(), u"lan@tiembanh.vn"_s, defaultName(), u"https://cdn.example.vn/u/lan.jpg"_s},
        {Workspace{ownedWorkspaceId(), u"Tiệm Bánh Lan"_s, userId()},
         Workspace{teamWorkspaceId(), u"Cửa hàng Phố Huế"_s, u"u-boss"_s}}};
}

QByteArray CoreReplies::profileJson(const QString& displayName)
{
    return QJsonDocument(QJsonObject{{u"user"_s, userObject(displayName)}}).toJson(QJsonDocument::Compact);
}

QByteArray CoreReplies::membersJson()
{
    return R"([{"id":"m-1","user":{"id":"u-boss","email":"boss@phohue.vn"},"permissions":[],"groups":[]},)"
           R"({"id":"m-2","user":{"id":"u-lan"},"permissions":["inbox:view","inbox:reply"],)"
           R"("groups":[{"id":"g-sales","name":"Bán hàng","permissions":["orders:view","orders:manage"]}]}])";
}

// Keeps the order of membersJson(): first the owner with empty lists, then the user with two
// direct permissions and one group. Emails, member ids, group ids and group names appear in the
// JSON but not here.
QList<MemberInfo> CoreReplies::members()
{
    return {MemberInfo{MemberInfo::User{u"u-boss"_s}, QList<QString>{}, QList<MemberInfo::Group>{}},
            MemberInfo{MemberInfo::User{userId()}, QList<QString>{u"inbox:view"_s, u"inbox:reply"_s},
                       QList<MemberInfo::Group>{{QList<QString>{u"orders:view"_s, u"orders:manage"_s}}}}};
}

QByteArray CoreReplies::realtimeJson()
{
    return R"({"im":{"userID":"u-lan","token":"im-secret-7f3a","wsAddr":"wss://im.example.vn/msg_gateway",)"
           R"("platformID":5,"expireTimeSeconds":86400},"server_time":"2024-05-01T10:00:00Z"})";
}

RealtimeCredentials CoreReplies::realtime()
{
    return RealtimeCredentials{userId(), realtimeToken(), u"wss://im.example.vn/msg_gateway"_s, 5, 86400};
}

// Everything but the password is fixed, so replies before and after a rotation differ in that one
// value.
QByteArray CoreReplies::pbxJson(const QString& password)
{
    const QJsonObject object{{u"enabled"_s, true},
                             {u"extension"_s, u"101"_s},
                             {u"sip_user"_s, u"101"_s},
                             {u"password"_s, password},
                             {u"domain"_s, u"pbx.tiembanh.vn"_s},
                             {u"wss_url"_s, u"wss://pbx.tiembanh.vn:8089/ws"_s},
                             {u"stun"_s, QJsonArray{u"stun:stun.l.google.com:19302"_s}}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

PbxCredentials CoreReplies::pbx(const QString& password)
{
    return PbxCredentials{true,
                          u"101"_s,
                          u"101"_s,
                          password,
                          u"pbx.tiembanh.vn"_s,
                          u"wss://pbx.tiembanh.vn:8089/ws"_s,
                          QList<QString>{u"stun:stun.l.google.com:19302"_s}};
}

QByteArray CoreReplies::accountDeletionJson()
{
    return R"({"transferred":[{"id":"ws-own","name":"Tiệm Bánh Lan","new_owner_id":"u-minh"}],"deleted":[],"left":1})";
}

// The lists follow the JSON order: one transferred workspace, no deleted ones, then the count of 1
// that was left.
AccountDeletionSummary CoreReplies::accountDeletion()
{
    return AccountDeletionSummary{{AccountDeletionSummary::Item{u"Tiệm Bánh Lan"_s}}, {}, 1};
}

void CoreReplies::install(FakeService& fake)
{
    fake.on("POST", u"/api/auth/login"_s, FakeReply::json(loginJson()));
    fake.onRequest("PATCH", u"/api/auth/me"_s, [](const RecordedRequest& request) {
        // A missing display_name reads as an undefined value, which is no string, so it gets the
        // 422 just as a number or null would. An empty string passes and is echoed.
        const QJsonValue name = request.jsonBody().value("display_name"_L1);
        if (!name.isString())
            return FakeReply::json(422, R"({"message":"Tên hiển thị không hợp lệ"})");
        return FakeReply::json(profileJson(name.toString()));
    });
    fake.on("GET", u"/api/workspaces/*/members"_s, FakeReply::json(membersJson()));
    fake.on("GET", u"/api/auth/im"_s, FakeReply::json(realtimeJson()));
    fake.on("GET", u"/api/pbx/credentials"_s, FakeReply::json(pbxJson(pbxPassword())));
    // Rotation does not touch the GET route above, which goes on answering with pbxPassword(); a
    // test that reads the credentials again after rotating must script that itself.
    fake.on("POST", u"/api/pbx/credentials/rotate"_s, FakeReply::json(pbxJson(rotatedPbxPassword())));
    fake.on("POST", u"/api/devices"_s, FakeReply::empty(204));
    fake.on("DELETE", u"/api/devices/*"_s, FakeReply::empty(204));
    fake.on("POST", u"/api/devices/test"_s, FakeReply::json(R"({"total":2,"sent":2})"));
    fake.on("DELETE", u"/api/account"_s, FakeReply::json(accountDeletionJson()));
}

} // namespace marovelle::fakes
