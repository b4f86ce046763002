import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// A button row of the order detail: a symbol and a label, and at the end a spinner while `busy` or an
// optional trailing symbol.
AbstractButton {
    id: row

    property string symbol
    property string trailingSymbol
    property color tint: Theme.blue
    property bool busy: false
    property bool strong: false

    Layout.fillWidth: true
    implicitHeight: 40
    Accessible.name: row.text
    opacity: enabled ? 1 : 0.4

    contentItem: RowLayout {
        spacing: 8
        SymbolIcon {
            visible: row.symbol !== ""
            name: row.symbol
            color: row.tint
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
        }
        Label {
            text: row.text
            textFormat: Text.PlainText
            color: row.tint
            font.pixelSize: 15
            font.bold: row.strong
            Layout.fillWidth: true
        }
        BusyIndicator {
            visible: row.busy
            running: row.busy
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
        }
        SymbolIcon {
            visible: !row.busy && row.trailingSymbol !== ""
            name: row.trailingSymbol
            color: Theme.secondaryLabel
            Layout.preferredWidth: 12
            Layout.preferredHeight: 12
        }
    }
}
