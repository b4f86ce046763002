import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One internal chat as a list line: the avatar with the group badge, the name with the mute mark, the
// preview of the last message, its time, the mention mark and the unread count. Every value comes computed
// from the list's row; the row keeps nothing and does nothing on a tap.
RowLayout {
    id: root

    property string displayName
    property string photoUrl
    property bool isGroup: false
    property bool isMuted: false
    property string preview
    property string timeText
    property int unread: 0
    property int mentions: 0
    property string badgeText
    property bool emphasised: false

    spacing: 12
    Accessible.role: Accessible.ListItem
    Accessible.name: joined([displayName, isMuted ? "Đã tắt thông báo" : "", preview, timeText,
                             unread > 0 && mentions > 0 ? "Có nhắc đến bạn" : "",
                             unread > 0 ? badgeText + " tin chưa đọc" : ""])

    function joined(parts: list<string>): string {
        let out = ""
        for (const part of parts) {
            if (part !== "")
                out += (out === "" ? "" : ", ") + part
        }
        return out
    }

    Item {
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
                width: Math.min(implicitWidth, nameLine.width - (muteMark.visible ? muteMark.width + 5 : 0))
                text: root.displayName
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 17
                font.weight: root.emphasised ? Font.Bold : Font.Medium
            }
            SymbolIcon {
                id: muteMark
                objectName: "muteMark"
                visible: root.isMuted
                width: 11
                height: 11
                y: (nameLine.height - height) / 2
                name: "bell.slash.fill"
                color: Theme.secondaryLabel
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
            objectName: root.unread > 0 ? "badgeLine" : "badgePlaceholder"
            Layout.alignment: Qt.AlignRight
            Layout.preferredHeight: 18
            Layout.preferredWidth: root.unread > 0 ? implicitWidth : 1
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
            Rectangle {
                objectName: "countBadge"
                visible: root.unread > 0
                width: Math.max(countText.implicitWidth + 14, height)
                height: countText.implicitHeight + 4
                radius: height / 2
                color: root.isMuted ? "gray" : Theme.blue
                Label {
                    id: countText
                    objectName: "badgeText"
                    anchors.centerIn: parent
                    text: root.badgeText
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: "white"
                }
            }
        }
    }
}
