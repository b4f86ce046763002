import QtQuick
import Marovelle

// One customer conversation as a list line: the avatar with its channel badge, the status icon after the name
// (pending or resolved) and the unread count, "99+" past 99.
ChatListRowFrame {
    id: root

    // The inbox row's roles under their names.
    property alias displayName: root.title
    property alias contactAvatar: root.avatarUrl
    property int unreadCount: 0
    property string status
    readonly property string statusName: status === "pending" ? "Đang chờ" : "Đã giải quyết"

    showsChannelBadge: true
    emphasised: unread
    unread: unreadCount > 0
    badgeText: unreadCount > 99 ? "99+" : String(unreadCount)
    marked: status === "pending" || status === "resolved"
    markSymbol: status === "pending" ? "clock.fill" : "checkmark.circle.fill"
    markColor: status === "pending" ? "orange" : "green"
    markName: statusName
    accessibleParts: [title, marked ? statusName : "", preview, timeText, unread ? badgeText : ""]
}
