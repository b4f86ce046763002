#pragma once

#include "account/accountdeletionsummary.h"
#include "account/loginresponse.h"
#include "account/memberinfo.h"
#include "calls/pbxcredentials.h"
#include "realtime/realtimecredentials.h"

class QByteArray;

namespace marovelle::fakes {

class FakeService;

// Typical replies of the core endpoints (sign-in, profile, members, credentials, push devices), each as the
// JSON the service sends and as the record it must decode to. install() scripts them all on a FakeService,
// so any feature's test can start from a signed-in user with two workspaces:
//   - "ws-own", owned by the user (every permission);
//   - "ws-team", owned by someone else, where the user holds "inbox:view" and "inbox:reply" directly and
//     "orders:view" and "orders:manage" through the group "Bán hàng".
class CoreReplies {
public:
    static QString userId() { return QStringLiteral("u-lan"); }
    static QString ownedWorkspaceId() { return QStringLiteral("ws-own"); }
    static QString teamWorkspaceId() { return QStringLiteral("ws-team"); }
    static QString realtimeToken() { return QStringLiteral("im-secret-7f3a"); }
    static QString pbxPassword() { return QStringLiteral("pbx-secret-1"); }
    static QString rotatedPbxPassword() { return QStringLiteral("pbx-secret-2"); }

    static QByteArray loginJson();
    static LoginResponse login();
    // {"user": {...}} with the given display name, as a rename answers.
    static QByteArray profileJson(const QString& displayName);
    static QByteArray membersJson();
    static QList<MemberInfo> members();
    static QByteArray realtimeJson(); // {"im": {...}} with the gateway's camel-case keys
    static RealtimeCredentials realtime();
    static QByteArray pbxJson(const QString& password);
    static PbxCredentials pbx(const QString& password);
    // What DELETE /account answers: the owned workspace handed on, the other one left.
    static QByteArray accountDeletionJson();
    static AccountDeletionSummary accountDeletion();

    // Routes for every core endpoint under /api: login, rename (echoes the name it was sent), members of any
    // workspace, realtime and PBX credentials (rotation hands out rotatedPbxPassword()), device registration
    // and removal (204), the test push ({"total": 2, "sent": 2}) and the account deletion
    // (accountDeletionJson()). Later routes of a test override these.
    static void install(FakeService& fake);

    CoreReplies() = delete;
};

} // namespace marovelle::fakes
