#pragma once

#include "account/permissionset.h"
#include "account/profile.h"
#include "account/workspace.h"
#include "foundation/json.h"

#include <QDateTime>

namespace marovelle {

// The saved signed-in state, under the list-cache key "session": what lets a relaunch show the main window at
// once. Strict: a missing or mistyped required key makes the whole snapshot unreadable (and so absent).
struct SessionSnapshot {
    Profile profile;
    QList<Workspace> workspaces;
    std::optional<QString> workspaceId;
    bool allPermissions = false;
    QList<QString> permissions; // ascending
    QDateTime syncedAt;         // the last full sync with the service
    std::optional<bool> hasAssistant;
    std::optional<bool> hasMisa;

    bool operator==(const SessionSnapshot&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("profile", &SessionSnapshot::profile),
                          json::field("workspaces", &SessionSnapshot::workspaces),
                          json::field("workspaceID", &SessionSnapshot::workspaceId),
                          json::field("allPermissions", &SessionSnapshot::allPermissions),
                          json::field("permissions", &SessionSnapshot::permissions),
                          json::field("syncedAt", &SessionSnapshot::syncedAt),
                          json::field("hasAssistant", &SessionSnapshot::hasAssistant),
                          json::field("hasMisa", &SessionSnapshot::hasMisa)};
    }

    static SessionSnapshot make(Profile profile, QList<Workspace> workspaces, std::optional<QString> workspaceId,
                                const PermissionSet& permissions, QDateTime syncedAt, std::optional<bool> hasAssistant,
                                std::optional<bool> hasMisa);

    PermissionSet permissionSet() const;
    // The stored workspace with the stored id, else the first stored workspace, else none.
    std::optional<Workspace> workspace() const;
    // More than `seconds` between syncedAt and now; a sync time in the future is never stale.
    bool isStale(double seconds, const QDateTime& now) const;
};

} // namespace marovelle
