import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One chat as a list line, for both chats: the avatar (with the chat's channel badge, or the group badge),
// the name with the chat's mark beside it, the last message's preview, its time and under it the unread count
// (with the mention mark before it; a placeholder keeps the line's height while there is none). An
// emphasised line (unread) has the bold name and the blue time. Names and previews are plain text; the line
// keeps nothing and does nothing on a tap.
RowLayout {
    id: root

    property string title
    property string preview
    property string timeText
    property bool emphasised: false
    property string avatarUrl
    property real avatarSize: 58
    // The customer chat's channel badge on the avatar, or the internal chat's group badge.
    property string channelType
    property bool showsChannelBadge: false
    property bool group: false
    // The mark after the name while `marked`: its symbol, colour, size and name.
    property bool marked: false
    property string markSymbol
    property color markColor: Theme.secondaryLabel
    property real markSize: 12
    property string markObjectName: "mark"
    property string markName
    // The unread count as `badgeText` while `unread`, in `badgeColor`, the mention mark before it.
    property bool unread: false
    property string badgeText
    property color badgeColor: Theme.blue
    property bool mentioned: false
    // What a screen reader says, in order; empty parts are left out.
    property var accessibleParts: []

    spacing: 12
    Accessible.role: Accessible.ListItem
    Accessible.name: root.accessibleParts.filter(part => part !== "").join(", ")

    AvatarView {
        Layout.preferredWidth: root.avatarSize
        Layout.preferredHeight: root.avatarSize
        name: root.title
        url: root.avatarUrl
        size: root.avatarSize
        channelType: root.channelType
        showsBadge: root.showsChannelBadge

        Loader {
            // The ring sits over the disc's edge; the whole badge hangs 3 points past the corner.
            x: root.avatarSize - 20 + 3 + 2
            y: root.avatarSize - 20 + 3 + 2
            active: root.group
            sourceComponent: Rectangle {
                objectName: "groupBadge"
                width: 16 + 4
                height: width
                radius: width / 2
                color: Theme.barBackground
                Rectangle {
                    x: 2
                    y: 2
                    width: 16
                    height: 16
                    radius: 8
                    color: Theme.blue
                    SymbolIcon {
                        x: 4
                        y: 4
                        width: 8
                        height: 8
                        name: "person.3.fill"
                        color: "white"
                    }
                }
            }
        }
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
                width: Math.min(implicitWidth, nameLine.width - (root.marked ? mark.width + 5 : 0))
                text: root.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 17
                font.weight: root.emphasised ? Font.Bold : Font.Medium
            }
            SymbolIcon {
                id: mark
                objectName: root.markObjectName
                visible: root.marked
                y: (nameLine.height - height) / 2
                width: root.markSize
                height: root.markSize
                name: root.markSymbol
                color: root.markColor
                Accessible.name: root.markName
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
            font.weight: root.emphasised ? Font.DemiBold : Font.Normal
            color: root.emphasised ? "black" : Theme.secondaryLabel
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
            color: root.emphasised ? Theme.blue : Theme.secondaryLabel
        }
        Row {
            objectName: root.unread ? "badgeLine" : "badgePlaceholder"
            Layout.alignment: Qt.AlignRight
            Layout.preferredWidth: root.unread ? implicitWidth : 1
            Layout.preferredHeight: root.unread ? implicitHeight : 18
            spacing: 4
            Loader {
                active: root.unread && root.mentioned
                visible: active
                sourceComponent: Rectangle {
                    objectName: "mentionMark"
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
            }
            UnreadBadge {
                objectName: "badge"
                visible: root.unread
                text: root.badgeText
                color: root.badgeColor
            }
        }
    }
}
