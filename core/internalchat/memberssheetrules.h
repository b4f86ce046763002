#pragma once

#include <QString>

namespace marovelle {

// What the chat's information sheet offers, by the chat's kind and the member's own role.
struct MembersSheetLayout {
    QString title;
    bool management = false; // "Đổi tên nhóm" and "Thêm thành viên"
    QString membersHeader;
    bool leave = false;      // "Rời nhóm"
    bool footer = false;     // the swipe hint

    bool operator==(const MembersSheetLayout&) const = default;

    static MembersSheetLayout of(bool isGroup, bool isAdmin, int memberCount);
    // Swipe actions on a row: only an admin of a group, and never on the own row.
    static bool swipeActions(bool isGroup, bool isAdmin, bool ownRow);
    // The role action of a row whose role is exactly "admin", or any other.
    static QString roleActionTitle(const QString& role);
};

} // namespace marovelle
