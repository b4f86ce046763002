/*
 * Swaps the stored member and announces real differences.
 */
#include "sessionprofile.h"

namespace marovelle {

void SessionProfile::set(std::optional<Profile> profile)
{
    if (profile == m_profile)
        return;
    m_profile = std::move(profile);
    // Emitted last, so slots read the new values.
    Q_EMIT changed();
}

} // namespace marovelle
