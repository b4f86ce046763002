import QtQuick
import QtQuick.Controls
import Marovelle

// Confirms hiding one message on our side only. However it closes, the message it asked about is
// forgotten; only the destructive button deletes.
Dialog {
    id: root
    objectName: "deleteMessageDialog"

    // The id of the message awaiting confirmation; "" when none.
    property string messageId

    signal deleteConfirmed(string messageId)

    function present(id) {
        messageId = id
        open()
    }

    title: "Xóa tin nhắn này?"
    modal: true
    Overlay.modal: SheetDim {}
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 40 : 360, 360)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: messageId = ""

    Label {
        objectName: "deleteMessage"
        width: parent.width
        text: "Tin nhắn chỉ bị ẩn trên Marovelle, khách hàng vẫn thấy."
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }

    footer: DialogButtonBox {
        // "Hủy" first and the action after it, in every alert of the app (the platform's own
        // order differs between desktops).
        buttonLayout: DialogButtonBox.AndroidLayout // qmllint disable type
        Button {
            objectName: "deleteCancel"
            text: "Hủy"
            // Qt 6.4's tooling does not know the roles DialogButtonBox takes over from the platform's dialogs.
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }
        Button {
            objectName: "deleteConfirm"
            text: "Xóa (chỉ phía bạn)"
            palette.buttonText: "#ff3b30"
            DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable type
            onClicked: {
                const id = root.messageId
                root.close()
                if (id !== "")
                    root.deleteConfirmed(id)
            }
        }
    }
}
