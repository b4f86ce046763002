/*
 * Packs the live session values into a flat record and turns its stored fields back into a
 * permission set, a current workspace and an age check.
 */
#include "sessionsnapshot.h"

#include <algorithm>

namespace marovelle {

SessionSnapshot SessionSnapshot::make(Profile profile, QList<Workspace> workspaces, std::optional<QString> workspaceId,
                                      const PermissionSet& permissions, QDateTime syncedAt,
                                      std::optional<bool> hasAssistant, std::optional<bool> hasMisa)
{
    SessionSnapshot snapshot;
    snapshot.profile = std::move(profile);
    snapshot.workspaces = std::move(workspaces);
    snapshot.workspaceId = std::move(workspaceId);
    snapshot.allPermissions = permissions.all;
    // A set has no fixed order, so sorting makes equal sets give equal lists; the defaulted
    // operator== compares the lists item by item.
    snapshot.permissions = QList<QString>(permissions.granted.cbegin(), permissions.granted.cend());
    std::sort(snapshot.permissions.begin(), snapshot.permissions.end());
    snapshot.syncedAt = std::move(syncedAt);
    snapshot.hasAssistant = hasAssistant;
    snapshot.hasMisa = hasMisa;
    return snapshot;
}

PermissionSet SessionSnapshot::permissionSet() const
{
    return PermissionSet{allPermissions, QSet<QString>(permissions.cbegin(), permissions.cend())};
}

std::optional<Workspace> SessionSnapshot::workspace() const
{
    if (workspaceId) {
        for (const Workspace& candidate : workspaces) {
            if (candidate.id == *workspaceId)
                return candidate;
        }
    }
    if (workspaces.isEmpty())
        return std::nullopt;
    return workspaces.first();
}

bool SessionSnapshot::isStale(double seconds, const QDateTime& now) const
{
    // Dividing as a double keeps parts of a second: with a limit of 60, a gap of 60500 ms is stale
    // (60.5) and one of exactly 60000 ms is not.
    return double(syncedAt.msecsTo(now)) / 1000.0 > seconds;
}

} // namespace marovelle
