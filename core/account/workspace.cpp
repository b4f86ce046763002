#include "workspace.h"

namespace marovelle {

size_t qHash(const Workspace& workspace, size_t seed) noexcept
{
    // An absent owner must hash apart from every present one, the empty id included.
    const size_t owner = workspace.ownerId ? ::qHash(*workspace.ownerId, 1) : 0x9e3779b9u;
    return qHashMulti(seed, workspace.id, workspace.name, owner);
}

} // namespace marovelle
