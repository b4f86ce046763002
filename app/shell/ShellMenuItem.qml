import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// A menu entry with an optional symbol before its text; a destructive one is drawn in red.
MenuItem {
    id: item

    property string symbol
    property bool destructive: false

    Accessible.name: text
    contentItem: RowLayout {
        spacing: 8
        SymbolIcon {
            objectName: "symbol"
            visible: item.symbol !== ""
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            name: item.symbol
            color: label.color
        }
        Label {
            id: label
            Layout.fillWidth: true
            text: item.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: item.destructive ? "#ff3b30" : (item.enabled ? item.palette.text : Theme.secondaryLabel)
        }
    }
}
