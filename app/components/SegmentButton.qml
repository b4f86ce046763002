import QtQuick
import QtQuick.Controls
import Marovelle

// One segment of a segmented control (in a TabBar or a row of them): the chosen segment filled in the accent
// colour with white semibold text, the others plain on a light track, so that the choice reads at a glance
// (the style's own checked look differs from the unchecked one by a shade).
TabButton {
    id: control

    implicitHeight: 32
    leftPadding: 12
    rightPadding: 12
    Accessible.role: Accessible.RadioButton

    contentItem: Label {
        text: control.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: control.checked ? "white" : "black"
        font.weight: control.checked ? Font.DemiBold : Font.Normal
    }
    background: Rectangle {
        radius: 7
        color: control.checked ? Theme.blue : control.down ? "#d1d1d6" : "#eeeef0"
        border.width: 1
        border.color: control.checked ? Theme.blue : "#d1d1d6"
    }
}
