#pragma once

#include "customers/customerlabel.h"
#include "permissiondef.h"
#include "teammember.h"

#include <QCoroTask>

#include <optional>

namespace marovelle {

class APIClient;

// The team endpoints over the one API client. Each request names its workspace in "X-Workspace-Id" as in
// its path (not the client's selected one), so a change started before a workspace switch never reaches the
// service naming two workspaces. Ids enter paths only as encoded segments; an id that cannot be one ("",
// ".", "..") fails before anything is sent. Reads take 20 s, the invitation and its resend 30 s, the other
// writes 20 s.
namespace teamapi {

// The three lists must be JSON arrays; an element that does not decode is skipped without a warning.
QCoro::Task<QList<TeamMember>> members(APIClient& client, QString workspaceId);
QCoro::Task<QList<TeamGroup>> groups(APIClient& client, QString workspaceId);
QCoro::Task<QList<PermissionDef>> permissionCatalog(APIClient& client, QString workspaceId);
// All or nothing: one label that does not decode fails the list.
QCoro::Task<QList<CustomerLabel>> labels(APIClient& client, QString workspaceId);
QCoro::Task<InviteResult> invite(APIClient& client, QString workspaceId, QString email, QStringList groupIds);
QCoro::Task<> resendInvite(APIClient& client, QString workspaceId, QString memberId);
QCoro::Task<> updateMember(APIClient& client, QString workspaceId, QString memberId, QStringList groupIds,
                           QStringList permissions, DataScope dataScope);
QCoro::Task<> removeMember(APIClient& client, QString workspaceId, QString memberId);
// POST to the collection without an id, PUT to the group's own path with one (an empty id included).
QCoro::Task<> saveGroup(APIClient& client, QString workspaceId, std::optional<QString> id, QString name,
                        QStringList permissions, DataScope dataScope);
QCoro::Task<> deleteGroup(APIClient& client, QString workspaceId, QString id);

} // namespace teamapi

} // namespace marovelle
