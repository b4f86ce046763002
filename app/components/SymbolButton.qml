import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// A borderless button of a symbol and a title in the accent colour ("Đổi tên", "Thêm trường").
AbstractButton {
    id: root

    property string symbol
    property color tint: Theme.blue

    padding: 6
    Accessible.name: text
    contentItem: RowLayout {
        spacing: 6
        SymbolIcon {
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            name: root.symbol
            color: root.tint
        }
        Label {
            text: root.text
            textFormat: Text.PlainText
            color: root.tint
            font.pixelSize: 15
        }
    }
    background: Rectangle {
        radius: 6
        color: root.down ? Qt.rgba(0, 0, 0, 0.06) : "transparent"
    }
}
