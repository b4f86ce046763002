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

    footer: ConfirmButtons {
        cancelName: "deleteCancel"
        actionName: "deleteConfirm"
        actionText: "Xóa (chỉ phía bạn)"
        destructive: true
        onConfirmed: {
            const id = root.messageId
            root.close()
            if (id !== "")
                root.deleteConfirmed(id)
        }
    }
}
