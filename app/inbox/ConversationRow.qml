import QtQuick
import QtQuick.Controls
import Marovelle

// One customer conversation as a list line: the avatar with its channel badge, the status icon after the name
// (pending or resolved) and the unread count, "99+" past 99.
ChatListRowFrame {
    id: root

    property string displayName
    property string contactAvatar
    property string channelType
    property string status
    property int unreadCount: 0
    readonly property bool unread: unreadCount > 0
    readonly property string statusName: status === "pending" ? "Đang chờ" : "Đã giải quyết"
    readonly property string badgeText: unreadCount > 99 ? "99+" : String(unreadCount)

    title: displayName
    emphasised: unread
    marked: status === "pending" || status === "resolved"
    accessibleParts: [displayName, marked ? statusName : "", preview, timeText, unread ? badgeText : ""]

    avatar: AvatarView {
        name: root.displayName
        url: root.contactAvatar
        size: 58
        channelType: root.channelType
        showsBadge: true
    }
    mark: SymbolIcon {
        objectName: "statusIcon"
        width: 12
        height: 12
        name: root.status === "pending" ? "clock.fill" : "checkmark.circle.fill"
        color: root.status === "pending" ? "orange" : "green"
        Accessible.name: root.statusName
    }
    badge: UnreadBadge {
        objectName: root.unread ? "badge" : "badgePlaceholder"
        shown: root.unread
        text: root.badgeText
    }
}
