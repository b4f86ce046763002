/*
 * Derives the sheet's texts and permitted actions from the chat's kind and the member's role,
 * without keeping state.
 */
#include "memberssheetrules.h"

using namespace Qt::StringLiterals;

namespace marovelle {

// The admin flag counts only in a group: of(false, true, 2) gives no management, leave or footer,
// and a header without the 2.
MembersSheetLayout MembersSheetLayout::of(bool isGroup, bool isAdmin, int memberCount)
{
    MembersSheetLayout layout;
    layout.title = isGroup ? u"Thông tin nhóm"_s : u"Thông tin"_s;
    layout.management = isGroup && isAdmin;
    layout.membersHeader = isGroup ? u"Thành viên (%1)"_s.arg(memberCount) : u"Thành viên"_s;
    layout.leave = isGroup;
    layout.footer = isGroup && isAdmin;
    return layout;
}

bool MembersSheetLayout::swipeActions(bool isGroup, bool isAdmin, bool ownRow)
{
    return isGroup && isAdmin && !ownRow;
}

QString MembersSheetLayout::roleActionTitle(const QString& role)
{
    return role == u"admin" ? u"Gỡ quản trị"_s : u"Đặt quản trị"_s;
}

} // namespace marovelle
