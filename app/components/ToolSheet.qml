import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The frame of a chat tool sheet: a bar with "Đóng" (there in every state) and the title, and below it a
// spinner until the sheet's view model exists (`ready`), then the sheet's own content.
Popup {
    id: sheet

    property string title
    property bool ready: false
    default property alias content: body.data

    parent: Overlay.overlay
    modal: true
    Overlay.modal: SheetDim {}
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 32 : 560, 560)
    height: parent ? parent.height - 32 : 720
    padding: 0

    background: Rectangle { color: Theme.chatOther; radius: 12 }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            Layout.fillWidth: true
            background: Rectangle { color: Theme.barBackground; radius: 12 }
            RowLayout {
                anchors.fill: parent
                ToolButton {
                    objectName: "closeButton"
                    text: "Đóng"
                    onClicked: sheet.close()
                }
                Label {
                    objectName: "titleLabel"
                    text: sheet.title
                    textFormat: Text.PlainText
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                Item { Layout.preferredWidth: 56 }
            }
        }

        Item {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                objectName: "startSpinner"
                anchors.centerIn: parent
                running: !sheet.ready
                visible: running
            }
        }
    }
}
