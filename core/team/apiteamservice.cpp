/*
 * Implements the team service by passing each operation to the matching teamapi function, together
 * with the shared client m_client.
 */
#include "apiteamservice.h"

#include "teamendpoints.h"
#include "workspace/workspacecontext.h"

namespace marovelle {

// Like the methods below, this is no coroutine itself: it returns the endpoint's task directly.
// The arguments arrive by value and are moved on, so nothing refers back to the caller's strings
// while the request runs.
QCoro::Task<QList<TeamMember>> APITeamService::teamMembers(QString workspaceId)
{
    return teamapi::members(m_client, std::move(workspaceId));
}

QCoro::Task<QList<TeamGroup>> APITeamService::teamGroups(QString workspaceId)
{
    return teamapi::groups(m_client, std::move(workspaceId));
}

QCoro::Task<QList<PermissionDef>> APITeamService::permissionCatalog(QString workspaceId)
{
    return teamapi::permissionCatalog(m_client, std::move(workspaceId));
}

QCoro::Task<QList<CustomerLabel>> APITeamService::labels(QString workspaceId)
{
    return teamapi::labels(m_client, std::move(workspaceId));
}

QCoro::Task<InviteResult> APITeamService::inviteMember(QString workspaceId, QString email, QStringList groupIds)
{
    return teamapi::invite(m_client, std::move(workspaceId), std::move(email), std::move(groupIds));
}

QCoro::Task<> APITeamService::resendInvite(QString workspaceId, QString memberId)
{
    return teamapi::resendInvite(m_client, std::move(workspaceId), std::move(memberId));
}

// Groups, permissions and data scope travel together in one call, so the caller supplies all three
// even when only one was edited.
QCoro::Task<> APITeamService::updateMember(QString workspaceId, QString memberId, QStringList groupIds,
                                           QStringList permissions, DataScope dataScope)
{
    return teamapi::updateMember(m_client, std::move(workspaceId), std::move(memberId), std::move(groupIds),
                                 std::move(permissions), std::move(dataScope));
}

QCoro::Task<> APITeamService::removeMember(QString workspaceId, QString memberId)
{
    return teamapi::removeMember(m_client, std::move(workspaceId), std::move(memberId));
}

// The id is passed on as it came, present or empty; no case is decided here.
QCoro::Task<> APITeamService::saveGroup(QString workspaceId, std::optional<QString> id, QString name,
                                        QStringList permissions, DataScope dataScope)
{
    return teamapi::saveGroup(m_client, std::move(workspaceId), std::move(id), std::move(name),
                              std::move(permissions), std::move(dataScope));
}

QCoro::Task<> APITeamService::deleteGroup(QString workspaceId, QString id)
{
    return teamapi::deleteGroup(m_client, std::move(workspaceId), std::move(id));
}

// The caller owns the returned service and sees only the TeamService interface. The client comes
// from the workspace context, so the service works with that workspace's connection.
std::unique_ptr<TeamService> makeTeamService(WorkspaceContext& context)
{
    return std::make_unique<APITeamService>(context.api());
}

} // namespace marovelle
