import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The order form's whole-screen outcome: a tinted symbol and title, the model's text, an optional orange
// warning and the one button that closes the sheet.
Item {
    id: panel

    property string symbol
    property color tint
    property string title
    property string message
    property string warning
    property string buttonText

    signal buttonClicked()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(panel.width - 48, 440)
        spacing: 10

        SymbolIcon {
            name: panel.symbol
            color: panel.tint
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
        }
        Label {
            objectName: "panelTitle"
            text: panel.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: panel.tint
            font.pixelSize: 20
            font.bold: true
            Layout.fillWidth: true
        }
        Label {
            objectName: "panelMessage"
            text: panel.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.secondaryLabel
            Layout.fillWidth: true
        }
        Label {
            objectName: "panelWarning"
            visible: panel.warning !== ""
            text: panel.warning
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: "#ff9500"
            Layout.fillWidth: true
        }
        Button {
            objectName: "panelButton"
            text: panel.buttonText
            highlighted: true
            palette.button: Theme.blue
            Layout.alignment: Qt.AlignHCenter
            onClicked: panel.buttonClicked()
        }
    }
}
