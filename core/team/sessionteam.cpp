// The session's team view model lives with the team feature: the team builds on the session (and on the
// customers' labels, which build on the session too), never the other way round.

#include "session/session.h"

#include "apiteamservice.h"
#include "teamviewmodel.h"

#include <QPointer>

namespace marovelle {

std::shared_ptr<TeamViewModel> Session::teamViewModel()
{
    if (!m_workspace)
        return nullptr;
    QPointer<Session> self(this);
    auto onChanged = [self]() -> QCoro::Task<> {
        if (self)
            co_await self->refreshPermissions();
    };
    // The model may outlive a screen but not the session: its work runs in the session's scope.
    return std::make_shared<TeamViewModel>(std::make_shared<APITeamService>(api()), m_workspace->id,
                                           m_workspace->ownerId, std::move(onChanged));
}

} // namespace marovelle
