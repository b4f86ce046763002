import QtQuick
import QtQuick.Controls
import Marovelle

// An alert that says what failed: a title, the message as plain text and one "Đóng" button. Shown while
// `shown` holds; closing it in any way emits `dismissed`, whose handler clears what showed it.
Dialog {
    id: alert

    property string heading
    property string message
    property bool shown: false

    signal dismissed()

    modal: true

    Overlay.modal: SheetDim {}
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 320, 320)
    closePolicy: Popup.CloseOnEscape
    visible: shown
    onClosed: if (shown) dismissed()

    header: Label {
        objectName: "alertTitle"
        text: alert.heading
        textFormat: Text.PlainText
        font.bold: true
        padding: 16
        bottomPadding: 0
        wrapMode: Text.Wrap
    }
    Label {
        objectName: "alertMessage"
        width: parent.width
        text: alert.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
    footer: Item {
        implicitHeight: 56
        Button {
            objectName: "alertClose"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "Đóng"
            onClicked: alert.close()
        }
    }
}
