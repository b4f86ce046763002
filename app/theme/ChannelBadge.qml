import QtQuick
import Marovelle

// A channel's badge: a filled disc with a white symbol or letter, ringed in the window's background colour
// so that it reads as cut out of whatever it lies on.
Item {
    id: root

    // The service's channel key; an empty or unknown key shows the gray fallback.
    property string type
    property real size: 20
    readonly property channelStyle style: Theme.channelStyle(type)

    width: size
    height: size
    Accessible.ignored: true

    Rectangle {
        objectName: "disc"
        anchors.fill: parent
        radius: width / 2
        color: root.style.color
    }

    SymbolIcon {
        objectName: "symbol"
        anchors.centerIn: parent
        visible: root.style.isSystemImage
        name: root.style.isSystemImage ? root.style.icon : ""
        color: "white"
        width: root.size * 0.5
        height: width
    }

    Text {
        objectName: "letter"
        anchors.centerIn: parent
        visible: !root.style.isSystemImage
        text: root.style.isSystemImage ? "" : root.style.icon
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: root.size * 0.6
        font.weight: Font.ExtraBold
    }

    // The ring is stroked on the disc's edge: half of it lies outside the badge's frame.
    Rectangle {
        objectName: "ring"
        readonly property real lineWidth: 2.5
        anchors.centerIn: parent
        width: root.size + lineWidth
        height: width
        radius: width / 2
        color: "transparent"
        border.width: lineWidth
        border.color: Theme.barBackground
    }
}
