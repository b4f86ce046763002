#include "workspaceteam.h"

#include "apiteamservice.h"
#include "teamviewmodel.h"

#include <QPointer>

namespace marovelle {

std::shared_ptr<TeamViewModel> makeTeamViewModel(WorkspaceContext& context)
{
    const std::optional<Workspace>& workspace = context.workspace();
    if (!workspace)
        return nullptr;
    // The model may outlive the screen that asked for it, and the team screen may hold it past the context's
    // end: a change then refreshes nothing.
    auto onChanged = [context = QPointer<WorkspaceContext>(&context)]() -> QCoro::Task<> {
        if (context)
            co_await context->refreshPermissions();
    };
    return std::make_shared<TeamViewModel>(makeTeamService(context), workspace->id,
                                           workspace->ownerId, std::move(onChanged));
}

} // namespace marovelle
