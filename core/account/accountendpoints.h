#pragma once

#include "accountdeletionsummary.h"
#include "loginresponse.h"
#include "memberinfo.h"
#include "profile.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace marovelle {

class APIClient;

// The account endpoints over the one API client: sign-in, profile, members and account deletion. Each is one
// call through APIClient::json; errors pass through unchanged. The client must outlive the call.
namespace accountapi {

// The user and the workspaces of the bearer token's identity.
QCoro::Task<LoginResponse> login(APIClient& client);
// Sends the name as given (the session normalises it first) and returns the profile as stored.
QCoro::Task<Profile> updateDisplayName(APIClient& client, QString name);
QCoro::Task<QList<MemberInfo>> members(APIClient& client, QString workspaceId);
// Deletes the signed-in user's account data at the service (120 s time limit); the e-mail goes out as given.
QCoro::Task<AccountDeletionSummary> deleteAccount(APIClient& client, QString confirmEmail);

} // namespace accountapi

} // namespace marovelle
