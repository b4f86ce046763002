import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// A menu entry with an optional symbol before its text; a destructive one is drawn in red.
MenuItem {
    id: item

    property string symbol
    property bool destructive: false
    readonly property color textColor: destructive ? "#ff3b30" : (enabled ? palette.text : Theme.secondaryLabel)

    Accessible.name: text
    contentItem: RowLayout {
        spacing: 8
        SymbolIcon {
            objectName: "symbol"
            visible: item.symbol !== ""
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            name: item.symbol
            color: item.textColor
        }
        Label {
            Layout.fillWidth: true
            text: item.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: item.textColor
        }
    }
}
