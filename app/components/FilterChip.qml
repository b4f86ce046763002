import QtQuick
import QtQuick.Controls
import Marovelle

// One filter chip of a list: its title on a capsule, blue with white text when selected, and optionally a
// coloured dot (white when selected) before the title.
AbstractButton {
    id: root

    property bool selected: false
    property bool hasDot: false
    property color dotColor: Theme.blue

    leftPadding: 14
    rightPadding: 14
    topPadding: 7
    bottomPadding: 7
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected

    contentItem: Row {
        spacing: 5

        Rectangle {
            objectName: "dot"
            visible: root.hasDot
            width: 8
            height: 8
            radius: 4
            y: (parent.height - height) / 2
            color: root.selected ? "white" : root.dotColor
        }
        Label {
            objectName: "chipTitle"
            text: root.text
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: root.selected ? "white" : "black"
        }
    }

    background: Rectangle {
        radius: height / 2
        color: root.selected ? Theme.blue : Qt.rgba(120 / 255, 120 / 255, 128 / 255, 0.16)
    }
}
