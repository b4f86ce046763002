import QtQuick
import QtQuick.Controls

// An alert with a title, a message and one "Đóng" button: open while `message` holds a text. Closing it
// (the button, Escape) calls `dismissed`, where the owner clears the text, so it does not come back.
Dialog {
    id: notice

    property string message
    property bool shown: false

    signal dismissed()

    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 48 : 320, 320)
    closePolicy: Popup.CloseOnEscape
    standardButtons: Dialog.Close

    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
    onClosed: if (shown) dismissed()
    Component.onDestruction: if (visible && shown) dismissed()

    Label {
        objectName: "noticeMessage"
        width: parent.width
        text: notice.message
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }

    footer: DialogButtonBox {
        Button {
            objectName: "noticeClose"
            text: "Đóng"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }
    }
}
