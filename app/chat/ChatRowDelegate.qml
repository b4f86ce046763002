import QtQuick
import Marovelle

// One row of the chat's list: a day separator or a message bubble wired to the chat screen. Every row has
// both, one of them hidden: the list hands rows scrolled away to the rows scrolled in, whatever their kind.
Item {
    id: row

    required property var chat
    required property string kind
    required property string dayLabel
    required property string messageId
    required property bool isAgent
    required property bool firstInRun
    required property bool lastInRun
    required property string statusText
    required property string body
    required property string bodyText
    required property string content
    required property string messageType
    required property string mediaUrl
    required property string linkSymbol
    required property string bankAmountText
    required property bool isBarePicture
    required property bool showsSenderName
    required property string senderName
    required property bool hasQuote
    required property string quoteTitle
    required property string quoteText
    required property string orderId
    required property string orderNumber
    required property var reactionTexts
    required property string reactionsName
    required property bool isPending
    required property string footer
    required property string timeText
    required property var corners
    required property var menuActions
    required property string deleteTitle
    required property var reactionPalette
    required property var paletteTitles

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
        messageId: row.messageId
        isAgent: row.isAgent
        firstInRun: row.firstInRun
        lastInRun: row.lastInRun
        statusText: row.statusText
        body: row.body
        bodyText: row.bodyText
        content: row.content
        messageType: row.messageType
        mediaUrl: row.mediaUrl
        linkSymbol: row.linkSymbol
        bankAmountText: row.bankAmountText
        isBarePicture: row.isBarePicture
        showsSenderName: row.showsSenderName
        senderName: row.senderName
        hasQuote: row.hasQuote
        quoteTitle: row.quoteTitle
        quoteText: row.quoteText
        orderId: row.orderId
        orderNumber: row.orderNumber
        // A day row has none of these (undefined).
        reactionTexts: row.reactionTexts
        reactionsName: row.reactionsName
        isPending: row.isPending
        footer: row.footer
        timeText: row.timeText
        corners: row.corners
        menuActions: row.menuActions
        deleteTitle: row.deleteTitle
        reactionPalette: row.reactionPalette
        paletteTitles: row.paletteTitles
        showsAvatar: !row.chat.controller.isGroup
        avatarName: row.chat.controller.displayName
        avatarUrl: row.chat.controller.contactAvatar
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
