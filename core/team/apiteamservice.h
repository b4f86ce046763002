/*
 * Adapts the TeamService interface to one API client, so a holder of the abstract service needs to
 * know nothing of requests. The object keeps no workspace and no results: the id comes with each
 * call, and the client reference is its only state.
 */
#pragma once

#include "teamservice.h"

#include <memory>

namespace marovelle {

class APIClient;
class WorkspaceContext;

// The team service over the REST service (teamendpoints.h).
class APITeamService : public TeamService {
public:
    explicit APITeamService(APIClient& client) : m_client(client) {}

    // These are coroutines, so the arguments come by value: a reference to a caller's temporary
    // could dangle once the task suspends.
    QCoro::Task<QList<TeamMember>> teamMembers(QString workspaceId) override;
    QCoro::Task<QList<TeamGroup>> teamGroups(QString workspaceId) override;
    QCoro::Task<QList<PermissionDef>> permissionCatalog(QString workspaceId) override;
    QCoro::Task<QList<CustomerLabel>> labels(QString workspaceId) override;
    QCoro::Task<InviteResult> inviteMember(QString workspaceId, QString email, QStringList groupIds) override;
    QCoro::Task<> resendInvite(QString workspaceId, QString memberId) override;
    QCoro::Task<> updateMember(QString workspaceId, QString memberId, QStringList groupIds, QStringList permissions,
                               DataScope dataScope) override;
    QCoro::Task<> removeMember(QString workspaceId, QString memberId) override;
    QCoro::Task<> saveGroup(QString workspaceId, std::optional<QString> id, QString name, QStringList permissions,
                            DataScope dataScope) override;
    QCoro::Task<> deleteGroup(QString workspaceId, QString id) override;

private:
    // Borrowed, not owned: the client must outlive this service.
    APIClient& m_client;
};

// The service the feature's screens use: this one, over the workspace's API client.
std::unique_ptr<TeamService> makeTeamService(WorkspaceContext& context);

} // namespace marovelle
