import QtQuick
import QtQuick.Controls
import Marovelle

// "Có lỗi": what the chat's model recorded as failed. It shows while `message` is not empty; closing it in
// any way asks the owner to clear the message (`dismissed`), which is all that closes it for good.
Dialog {
    id: root
    objectName: "chatErrorAlert"

    property string message

    signal dismissed()

    title: "Có lỗi"
    modal: true
    Overlay.modal: SheetDim {}
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 360)
    closePolicy: Popup.CloseOnEscape
    onClosed: root.dismissed()
    onMessageChanged: show()
    Component.onCompleted: show()

    function show() {
        if (message !== "")
            open()
        else
            close()
    }

    Label {
        objectName: "errorText"
        width: parent.width
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        // "Hủy" first and the action after it, in every alert of the app (the platform's own
        // order differs between desktops).
        buttonLayout: DialogButtonBox.AndroidLayout // qmllint disable type
        Button {
            objectName: "errorClose"
            text: "Đóng"
            focusPolicy: Qt.NoFocus
            // Qt 6.4's tooling does not know the roles DialogButtonBox takes over from the platform's dialogs.
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }
    }
}
