#pragma once

#include <QStringView>

namespace marovelle::Permission {

// The two slugs tested in many places. The others ("chat:use", "contacts:view", "contacts:manage",
// "orders:view", "orders:manage", "members:manage", "groups:manage") are written where they are tested.
inline constexpr QStringView inboxView = u"inbox:view";
inline constexpr QStringView inboxReply = u"inbox:reply";

} // namespace marovelle::Permission
