/*
 * Reads the selected workspace's id, or an empty string when none is selected.
 */
#include "workspacecontext.h"

namespace marovelle {

WorkspaceContext::~WorkspaceContext() = default;

QString WorkspaceContext::workspaceId() const
{
    const std::optional<Workspace>& selected = workspace();
    return selected ? selected->id : QString();
}

} // namespace marovelle
