import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// A screen with nothing to show yet and the reason why: a symbol, a title, an optional description and
// optional actions (the children), centred in the space it is given.
Item {
    id: root

    property string title
    property string systemImage
    // Shown verbatim; empty shows no description at all.
    property string message
    default property alias actions: actionRow.data

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 440)
        spacing: 10

        SymbolIcon {
            objectName: "symbol"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            name: root.systemImage
            color: Theme.secondaryLabel
        }
        Label {
            objectName: "title"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.title
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        Label {
            objectName: "message"
            Layout.fillWidth: true
            visible: root.message !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.message
            textFormat: Text.PlainText
            color: Theme.secondaryLabel
            font.pixelSize: 15
        }
        Row {
            id: actionRow
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: visible ? 8 : 0
            visible: children.length > 0
            spacing: 12
        }
    }
}
