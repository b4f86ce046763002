import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One of the customer's calls: direction and status in the status colour, when, how long, who took it, and
// the replay button when the call has a recording.
RowLayout {
    id: row

    required property string callId
    required property bool outgoing
    required property string title
    required property string timeText
    required property string durationText
    required property string handlerName
    required property bool hasRecording
    required property string tone
    readonly property color toneColor: tone === "green" ? "#34c759" : tone === "orange" ? "#ff9500"
                                     : tone === "red" ? "#ff3b30" : Theme.blue

    signal play()

    objectName: "call-" + callId
    spacing: 12

    Rectangle {
        objectName: "directionIcon"
        Layout.topMargin: 2
        Layout.bottomMargin: 2
        implicitWidth: 30
        implicitHeight: 30
        radius: 15
        color: Qt.rgba(row.toneColor.r, row.toneColor.g, row.toneColor.b, 0.15)
        SymbolIcon {
            anchors.centerIn: parent
            width: 16
            height: 16
            name: row.outgoing ? "phone.arrow.up.right" : "phone.arrow.down.left"
            color: row.toneColor
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Label {
            objectName: "title"
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        RowLayout {
            spacing: 6
            Label {
                objectName: "time"
                text: row.timeText
                font.pixelSize: 13
                color: Theme.secondaryLabel
            }
            Label {
                objectName: "duration"
                visible: row.durationText !== ""
                text: "· " + row.durationText
                font.pixelSize: 13
                font.family: "DejaVu Sans Mono"
                color: Theme.secondaryLabel
            }
            Label {
                objectName: "handler"
                visible: row.handlerName !== ""
                Layout.fillWidth: true
                text: "· " + row.handlerName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                color: Theme.secondaryLabel
            }
        }
    }
    AbstractButton {
        objectName: "playButton"
        Layout.leftMargin: 8
        visible: row.hasRecording
        implicitWidth: 32
        implicitHeight: 32
        Accessible.name: "Nghe lại ghi âm"
        contentItem: SymbolIcon { name: "play.circle.fill"; color: Theme.blue }
        onClicked: row.play()
    }
}
