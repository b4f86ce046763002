import QtQuick
import QtQuick.Controls
import Marovelle

// One label: its name on a capsule tinted with the label's colour (blue when that does not parse).
Rectangle {
    id: root

    property string name
    // The colour text as the service sent it; undefined when it sent none.
    property var hex
    readonly property color tint: Theme.displayColor(hex)
    // A long name is cut at its end beyond this.
    property real maxWidth: 160

    implicitWidth: title.implicitWidth + 16
    implicitHeight: title.implicitHeight + 6
    width: Math.min(implicitWidth, maxWidth)
    height: implicitHeight
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.18)

    Label {
        id: title
        objectName: "labelName"
        x: 8
        y: 3
        width: root.width - 16
        text: root.name
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: root.tint
    }
}
