import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One row of the profile list: a symbol and a label, then on the trailing edge an optional detail text,
// an unread badge or the check mark of the selected entry.
ItemDelegate {
    id: row

    property string symbol
    property string detail
    property int badge: 0
    // A button row in the accent colour (links and menu rows use the primary text colour).
    property bool tinted: false
    property bool destructive: false
    property bool marked: false

    readonly property color destructiveColor: "#ff3b30"

    Layout.fillWidth: true
    Accessible.name: text

    contentItem: RowLayout {
        spacing: 10

        SymbolIcon {
            visible: row.symbol !== ""
            name: row.symbol
            color: row.destructive ? row.destructiveColor : Theme.blue
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
        }
        Label {
            objectName: "rowText"
            text: row.text
            textFormat: Text.PlainText
            color: row.destructive ? row.destructiveColor : row.tinted ? Theme.blue : "black"
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Label {
            objectName: "rowDetail"
            visible: row.detail !== ""
            text: row.detail
            textFormat: Text.PlainText
            color: Theme.secondaryLabel
            font.pixelSize: 13
        }
        Rectangle {
            objectName: "rowBadge"
            visible: row.badge >= 1
            color: Theme.blue
            radius: height / 2
            // Sized from its label's implicit size (an id inside a control's content would make the content
            // load eagerly; childrenRect follows the centred label and so the badge's own width, a loop).
            readonly property Item label: children[0]
            implicitWidth: Math.max(label.implicitWidth + 14, implicitHeight)
            implicitHeight: label.implicitHeight + 4
            Label {
                objectName: "rowBadgeText"
                anchors.centerIn: parent
                text: String(row.badge)
                color: "white"
                font.pixelSize: 12
                font.bold: true
            }
        }
        SymbolIcon {
            objectName: "rowCheckmark"
            visible: row.marked
            name: "checkmark"
            color: Theme.blue
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
        }
    }
}
