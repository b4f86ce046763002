import QtQuick
import Marovelle

// One row of the chat's list: a day separator or a message bubble wired to the chat screen. Every row has
// both, one of them hidden: the list hands rows scrolled away to the rows scrolled in, whatever their kind.
Item {
    id: row

    required property var chat
    // The row's roles (ChatRowModel): the bubble reads them all.
    required property var model
    required property string kind
    required property string dayLabel
    required property string messageId

    readonly property bool isMessage: kind === "message"

    implicitHeight: isMessage ? bubble.implicitHeight : dayText.implicitHeight + 20

    ListView.onPooled: bubble.release()

    Text {
        id: dayText
        objectName: "dayLabel"
        visible: !row.isMessage
        anchors.centerIn: parent
        text: row.isMessage ? "" : row.dayLabel
        font.pixelSize: 12
        font.weight: Font.Medium
        color: Theme.secondaryLabel
    }

    MessageBubble {
        id: bubble
        objectName: row.isMessage ? "bubble-" + row.messageId : ""
        visible: row.isMessage
        x: 12
        width: row.width - 24
        parts: row.chat.bubbleParts
        message: row.model
        showsAvatar: !(row.chat.controller.conversation?.isGroup ?? false)
        avatarName: row.chat.controller.conversation?.displayName ?? ""
        avatarUrl: row.chat.controller.conversation?.contactAvatar ?? ""
        canEditOrder: row.chat.controller.canManageOrders && ChatToolSheets.offers("order")
        onImageTapped: (address) => row.chat.viewing = address
        onRetryRequested: row.chat.model.beginResend(row.messageId)
        onDeleteRequested: row.chat.confirmDeleteId = row.messageId
        onReplyRequested: {
            row.chat.model.replyTo(row.messageId)
            row.chat.composerFocused = true
        }
        onReacted: (emoji) => row.chat.model.beginReact(row.messageId, emoji)
        onEditOrderRequested: (orderId) => row.chat.editOrderId = orderId
        onCopyRequested: row.chat.controller.copyMessage(row.messageId)
    }
}
