/*
 * Runs a proposed display name through the shared normalizer, capped at maxNameLength.
 */
#include "profile.h"

#include "foundation/normalizedname.h"

namespace marovelle {

std::optional<QString> Profile::normalizedName(const QString& raw)
{
    // Unqualified, the call would find this member itself.
    return marovelle::normalizedName(raw, maxNameLength);
}

} // namespace marovelle
