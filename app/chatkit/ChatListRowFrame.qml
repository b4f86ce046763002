import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One chat as a list line: the avatar, the name with the chat's mark beside it, the last message's preview,
// its time and under it the chat's badge (a placeholder keeps the line's height while there is none). An
// emphasised line (unread) has the bold name and the blue time. Names and previews are plain text; the line
// keeps nothing and does nothing on a tap.
RowLayout {
    id: root

    property string title
    property string preview
    property string timeText
    property bool emphasised: false
    // The parts the chat adds: its avatar, the mark after the name (shown while `marked`) and the badge.
    property Component avatar
    property Component mark
    property bool marked: false
    property Component badge
    // What a screen reader says, in order; empty parts are left out.
    property var accessibleParts: []

    spacing: 12
    Accessible.role: Accessible.ListItem
    Accessible.name: root.accessibleParts.filter(part => part !== "").join(", ")

    Loader {
        sourceComponent: root.avatar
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
                width: Math.min(implicitWidth, nameLine.width - (root.marked ? markSlot.width + 5 : 0))
                text: root.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 17
                font.weight: root.emphasised ? Font.Bold : Font.Medium
            }
            Loader {
                id: markSlot
                y: (nameLine.height - height) / 2
                sourceComponent: root.mark
                visible: root.marked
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
        Loader {
            Layout.alignment: Qt.AlignRight
            sourceComponent: root.badge
        }
    }
}
