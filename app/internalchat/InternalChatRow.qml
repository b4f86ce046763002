import QtQuick
import QtQuick.Controls
import Marovelle

// One internal chat as a list line: the avatar with the group badge, the mute mark after the name, the
// mention mark and the unread count (gray when muted). Every value comes computed from the list's row.
ChatListRowFrame {
    id: root

    property string displayName
    property string photoUrl
    property bool isGroup: false
    property bool isMuted: false
    property int unread: 0
    property int mentions: 0
    property string badgeText

    title: displayName
    marked: isMuted
    accessibleParts: [displayName, isMuted ? "Đã tắt thông báo" : "", preview, timeText,
                      unread > 0 && mentions > 0 ? "Có nhắc đến bạn" : "",
                      unread > 0 ? badgeText + " tin chưa đọc" : ""]

    avatar: Item {
        implicitWidth: 54
        implicitHeight: 54
        AvatarView {
            name: root.displayName
            url: root.photoUrl
            size: 54
        }
        Rectangle {
            objectName: "groupBadge"
            visible: root.isGroup
            // The ring sits over the disc's edge; the whole badge hangs 3 points past the corner.
            width: 16 + 4
            height: width
            radius: width / 2
            x: 54 - width + 3 + 2
            y: 54 - height + 3 + 2
            color: Theme.barBackground
            Rectangle {
                anchors.centerIn: parent
                width: 16
                height: 16
                radius: 8
                color: Theme.blue
                SymbolIcon {
                    anchors.centerIn: parent
                    width: 8
                    height: 8
                    name: "person.3.fill"
                    color: "white"
                }
            }
        }
    }
    mark: SymbolIcon {
        objectName: "muteMark"
        width: 11
        height: 11
        name: "bell.slash.fill"
        color: Theme.secondaryLabel
    }
    badge: Row {
        objectName: root.unread > 0 ? "badgeLine" : "badgePlaceholder"
        height: 18
        width: root.unread > 0 ? implicitWidth : 1
        spacing: 4
        Rectangle {
            objectName: "mentionMark"
            visible: root.unread > 0 && root.mentions > 0
            width: 18
            height: 18
            radius: 9
            color: "orange"
            Label {
                anchors.centerIn: parent
                text: "@"
                font.pixelSize: 12
                font.weight: Font.Bold
                color: "white"
            }
        }
        UnreadBadge {
            objectName: "countBadge"
            visible: root.unread > 0
            text: root.badgeText
            color: root.isMuted ? "gray" : Theme.blue
        }
    }
}
