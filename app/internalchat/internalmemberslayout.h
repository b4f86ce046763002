#pragma once

#include <QVariantMap>

// The members sheet's layout (core/internalchat's MembersSheetLayout) as the sheet reads it:
// {title, management, membersHeader, leave, footer}.
namespace InternalMembersLayout {

QVariantMap of(bool isGroup, bool isAdmin, int memberCount);

} // namespace InternalMembersLayout
