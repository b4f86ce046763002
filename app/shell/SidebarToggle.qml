import QtQuick
import QtQuick.Controls
import Marovelle

// The button that collapses the sidebar into the rail, or expands the rail again.
ToolButton {
    id: root

    // True in the rail (it expands), false in the full sidebar (it collapses).
    property bool expand: false
    readonly property string label: expand ? "Mở rộng menu" : "Thu gọn menu"

    focusPolicy: Qt.NoFocus
    implicitWidth: 36
    implicitHeight: 32
    flat: true
    Accessible.name: label
    ToolTip.visible: hovered
    ToolTip.text: label
    contentItem: SymbolIcon {
        name: "sidebar.left"
        color: Theme.secondaryLabel
        implicitWidth: 17
        implicitHeight: 17
    }
}
