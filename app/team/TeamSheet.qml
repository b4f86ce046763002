import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The frame of the team forms: "Hủy", the title and the confirm button in the bar, the sections in a
// scrolling column. The confirm button is disabled while `confirmEnabled` is false; there is no progress
// indicator and the fields stay editable.
Dialog {
    id: sheet

    property string sheetTitle
    property string confirmText
    property bool confirmEnabled: true
    default property alias sections: form.data

    signal cancelled()
    signal confirmed()

    modal: true

    Overlay.modal: SheetDim {}
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 32 : 520, 520)
    height: Math.min(parent ? parent.height - 32 : 680, 680)
    padding: 0

    header: ToolBar {
        background: Rectangle { color: Theme.barBackground }
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "cancelButton"
                text: "Hủy"
                onClicked: sheet.cancelled()
            }
            Label {
                objectName: "sheetTitle"
                text: sheet.sheetTitle
                textFormat: Text.PlainText
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "confirmButton"
                text: sheet.confirmText
                font.bold: true
                enabled: sheet.confirmEnabled
                onClicked: sheet.confirmed()
            }
        }
    }

    background: Rectangle { color: Theme.chatOther; radius: 12 }

    Flickable {
        objectName: "formFlick"
        anchors.fill: parent
        contentHeight: form.implicitHeight + 32
        clip: true

        ColumnLayout {
            id: form
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 18
        }
    }
}
