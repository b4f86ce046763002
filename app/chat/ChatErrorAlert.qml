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

    footer: CloseButtons {
        closeName: "errorClose"
        closeButton.focusPolicy: Qt.NoFocus
    }
}
