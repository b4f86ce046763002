#pragma once

#include "workspace/workspacecontext.h"

#include <memory>

namespace marovelle {

class TeamViewModel;

// A new team view model of the context's selected workspace over its API client; none without a selected
// workspace. The team's changes (a member's group, a group's rights) refresh the context's permissions while the
// context exists.
std::shared_ptr<TeamViewModel> makeTeamViewModel(WorkspaceContext& context);

} // namespace marovelle
