#pragma once

#include <QCoroTask>

#include <chrono>

namespace marovelle {

// The session's refresh of the workspace list, which the main view's feed loop drives. Implemented over the
// session's own refresh once it has one.
class WorkspaceRefresher {
public:
    virtual ~WorkspaceRefresher() = default;
    // Fetches the workspace list unless the last fetch is more recent than `minInterval`. Never throws but
    // for cancellation.
    virtual QCoro::Task<> refreshWorkspaces(std::chrono::seconds minInterval) = 0;
};

} // namespace marovelle
