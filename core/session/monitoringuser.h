#pragma once

#include <QString>

#include <optional>

namespace marovelle {

// Names the user and workspace in crash reports (nothing while reporting is off). The crash-report client
// implements this.
class MonitoringUser {
public:
    virtual ~MonitoringUser() = default;
    // With an id: that user and the workspace tag (or "-"); without: no user.
    virtual void setUser(std::optional<QString> id, std::optional<QString> workspaceId) = 0;
};

} // namespace marovelle
