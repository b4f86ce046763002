#pragma once

#include "customers/customerlabel.h"
#include "permissiondef.h"
#include "teammember.h"

#include <QCoroTask>

#include <optional>

namespace marovelle {

// The team of one workspace as the team view model reads and changes it. Every call is one request; the
// arguments go out as given (trimming and checks belong to the caller). Failures throw (APIError, or the
// encoder's error before anything is sent); a cancellation stays a cancellation.
class TeamService {
public:
    virtual ~TeamService() = default;

    virtual QCoro::Task<QList<TeamMember>> teamMembers(QString workspaceId) = 0;
    virtual QCoro::Task<QList<TeamGroup>> teamGroups(QString workspaceId) = 0;
    virtual QCoro::Task<QList<PermissionDef>> permissionCatalog(QString workspaceId) = 0;
    virtual QCoro::Task<QList<CustomerLabel>> labels(QString workspaceId) = 0;
    virtual QCoro::Task<InviteResult> inviteMember(QString workspaceId, QString email, QStringList groupIds) = 0;
    virtual QCoro::Task<> resendInvite(QString workspaceId, QString memberId) = 0;
    virtual QCoro::Task<> updateMember(QString workspaceId, QString memberId, QStringList groupIds,
                                       QStringList permissions, DataScope dataScope) = 0;
    virtual QCoro::Task<> removeMember(QString workspaceId, QString memberId) = 0;
    // No id creates the group; any id, the empty one included, updates it.
    virtual QCoro::Task<> saveGroup(QString workspaceId, std::optional<QString> id, QString name,
                                    QStringList permissions, DataScope dataScope) = 0;
    virtual QCoro::Task<> deleteGroup(QString workspaceId, QString id) = 0;
};

} // namespace marovelle
