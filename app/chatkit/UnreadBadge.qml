import QtQuick
import QtQuick.Controls
import Marovelle

// A chat's unread count as a pill: white bold digits on the accent colour (or the colour given). Not
// `shown`, it keeps only the line's height (18 points), one point wide and empty.
Rectangle {
    id: root

    property string text
    property bool shown: true

    implicitWidth: shown ? Math.max(label.implicitWidth + 14, implicitHeight) : 1
    implicitHeight: shown ? label.implicitHeight + 4 : 18
    radius: height / 2
    color: shown ? Theme.blue : "transparent"

    Label {
        id: label
        objectName: "badgeText"
        visible: root.shown
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.Bold
        color: "white"
    }
}
