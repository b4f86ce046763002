import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One customer conversation as a list line: the avatar with its channel badge, the name with the status icon,
// the last message's preview, its time and the unread badge. It keeps nothing and does nothing on a tap: the
// list that hosts it decides. Names and previews are plain text.
RowLayout {
    id: root

    property string displayName
    property string contactAvatar
    property string channelType
    property string status
    property string preview
    property string timeText
    property int unreadCount: 0
    readonly property bool unread: unreadCount > 0

    spacing: 12
    Accessible.role: Accessible.ListItem
    Accessible.name: joined([displayName, statusIcon.visible ? statusIcon.Accessible.name : "", preview, timeText,
                             unread ? badgeText.text : ""])

    function joined(parts: list<string>): string {
        let out = ""
        for (const part of parts) {
            if (part !== "")
                out += (out === "" ? "" : ", ") + part
        }
        return out
    }

    AvatarView {
        name: root.displayName
        url: root.contactAvatar
        size: 58
        channelType: root.channelType
        showsBadge: true
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: 0
        clip: true
        spacing: 3

        Row {
            id: nameLine
            Layout.fillWidth: true
            spacing: 5
            Label {
                objectName: "name"
                width: Math.min(implicitWidth, nameLine.width - (statusIcon.visible ? statusIcon.width + 5 : 0))
                text: root.displayName
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 17
                font.weight: root.unread ? Font.Bold : Font.Medium
            }
            SymbolIcon {
                id: statusIcon
                objectName: "statusIcon"
                visible: root.status === "pending" || root.status === "resolved"
                width: 12
                height: 12
                y: (nameLine.height - height) / 2
                name: root.status === "pending" ? "clock.fill" : "checkmark.circle.fill"
                color: root.status === "pending" ? "orange" : "green"
                Accessible.name: root.status === "pending" ? "Đang chờ" : "Đã giải quyết"
            }
        }
        Label {
            objectName: "preview"
            Layout.fillWidth: true
            text: root.preview
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 15
            font.weight: root.unread ? Font.DemiBold : Font.Normal
            color: root.unread ? "black" : Theme.secondaryLabel
        }
    }

    ColumnLayout {
        Layout.leftMargin: 8
        spacing: 6
        Label {
            objectName: "time"
            Layout.alignment: Qt.AlignRight
            text: root.timeText
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: root.unread ? Theme.blue : Theme.secondaryLabel
        }
        Rectangle {
            objectName: root.unread ? "badge" : "badgePlaceholder"
            Layout.alignment: Qt.AlignRight
            implicitWidth: root.unread ? Math.max(badgeText.implicitWidth + 14, height) : 1
            implicitHeight: root.unread ? badgeText.implicitHeight + 4 : 18
            radius: height / 2
            color: root.unread ? Theme.blue : "transparent"
            Label {
                id: badgeText
                objectName: "badgeText"
                visible: root.unread
                anchors.centerIn: parent
                text: root.unreadCount > 99 ? "99+" : String(root.unreadCount)
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Bold
                color: "white"
            }
        }
    }
}
