import QtQuick
import QtQuick.Controls
import Marovelle

// One message of a customer chat: its side, the avatar and sender name of a run, the bubble with its
// corners and body, the quote, the reactions, the edit-order button, the footer and the context menu (right
// click or long press). What it shows comes decided from the chat's rows; every action leaves through a
// signal. Texts from the message are plain text.
// A chat lists thousands of these and its list hands a row scrolled away to the next one scrolled in, so a
// bubble makes only what every message has (the shape and the text) and loads the parts few messages have
// (MessageBubbleParts) only when present; everything it shows follows its properties, and nothing is kept
// from the message it showed before. The context menu is made when opened.
Item {
    id: root

    property string messageId
    property bool isAgent
    property bool firstInRun: true
    property bool lastInRun: true
    property string statusText
    property string body: "text"
    property string bodyText
    property string content
    property string messageType: "text"
    property string mediaUrl
    property string linkSymbol
    property string bankAmountText
    property bool isBarePicture
    property bool showsSenderName
    property string senderName
    property bool hasQuote
    property string quoteTitle
    property string quoteText
    property string orderId
    property string orderNumber
    property var reactionTexts: []
    property string reactionsName
    property bool isPending
    property string footer: "none"
    property string timeText
    property var corners: [19, 19, 19, 19]
    // The left side's avatar; none for a group or when not given.
    property bool showsAvatar: false
    property string avatarName
    property string avatarUrl
    property bool canEditOrder: false
    // Where the parts few messages have come from: one set for the whole list.
    property MessageBubbleParts parts

    // The context menu as the chat's rows decide it: its actions in order, the delete entry's title and the
    // reactions (the emoji sent, and as the submenu titles them).
    property var menuActions: []
    property string deleteTitle
    property var reactionPalette: []
    property var paletteTitles: []
    readonly property real maxColumnWidth: Math.max(0, Math.min(560, width - 56 - 6 - (showsAvatar ? 34 : 0)))
    readonly property color foreground: isAgent ? "white" : "black"
    readonly property bool hasReactions: (reactionTexts ?? []).length > 0
    // The body is text unless it is one of the other kinds (loaded into their slot).
    readonly property bool textual: body !== "picture" && body !== "link" && body !== "call" && body !== "bank"

    // The contact's side keeps the avatar's room on every row of a run; the avatar shows on its last.
    readonly property bool keepsAvatarRoom: showsAvatar && !isAgent
    readonly property real topSpace: firstInRun ? 6 : 0

    signal imageTapped(string address)
    signal retryRequested()
    signal deleteRequested()
    signal replyRequested()
    signal reacted(string emoji)
    signal editOrderRequested(string orderId)
    signal copyRequested()

    implicitHeight: topSpace + Math.max(keepsAvatarRoom ? 28 : 0, column.height)

    // The menu open on this bubble, if any.
    readonly property alias menu: menuArea.menu

    // The row goes to the list's pool, to come back with another message: a menu opened on this one closes.
    function release() {
        menuArea.close()
    }

    function act(action) {
        if (action === "reply")
            replyRequested()
        else if (action === "copy")
            copyRequested()
        else if (action === "delete")
            deleteRequested()
    }

    MessageMenuArea {
        id: menuArea
        anchors.fill: parent
        onRequested: (x, y) => menuArea.show(x, y, ChatKit.menuItems(root.menuActions ?? [], root.deleteTitle),
                                             root.paletteTitles, root.reactionPalette)
        onChosen: action => root.act(action)
        onReacted: emoji => root.reacted(emoji)
    }

    // A slot for one of MessageBubbleParts: loaded only while `active`; what it loads reads `bubble`.
    component Slot: Loader {
        property Item bubble
        active: false
        visible: active
    }

    Slot {
        bubble: root
        y: root.topSpace + Math.max(0, column.height - 28)
        active: root.keepsAvatarRoom && root.lastInRun
        sourceComponent: root.parts?.avatar ?? null
    }

    // Bottom-aligned with the avatar's room; on the agent's side against the right edge.
    Column {
        id: column
        objectName: "bubbleColumn"
        x: root.isAgent ? root.width - width : root.keepsAvatarRoom ? 34 : 0
        y: root.topSpace + Math.max(0, (root.keepsAvatarRoom ? 28 : 0) - height)
        width: Math.min(root.maxColumnWidth, implicitWidth)
        spacing: 2

        Slot {
            bubble: root
            x: 6
            active: root.showsSenderName
            sourceComponent: root.parts?.senderName ?? null
        }

        Item {
            id: bubbleSlot
            x: root.isAgent ? column.width - width : 0
            width: frame.width
            height: frame.height + (root.hasReactions ? 12 : 0)

            Item {
                id: frame
                objectName: "bubble"
                readonly property real inset: root.isBarePicture ? 0 : 10
                readonly property real sideInset: root.isBarePicture ? 0 : 12
                // The body's own width; the quote takes the width the body gives it.
                readonly property real bodyWidth: root.textual ? textBody.implicitWidth : otherBody.implicitWidth
                width: Math.min(root.maxColumnWidth, bodyWidth + 2 * sideInset)
                height: bubbleContent.height + 2 * inset
                opacity: root.isPending ? 0.6 : 1
                // Faded, the shape's two overlapping rectangles are drawn as one.
                layer.enabled: root.isPending && !root.isBarePicture

                // The shape: the wide corners, and the sender's side tucked where the run goes on above or
                // below. Two plain rectangles: the tucked side is a strip with the small radius laid over it.
                Rectangle {
                    id: shape
                    // A day row's hidden bubble has none.
                    readonly property var corners: root.corners ?? [19, 19, 19, 19]
                    readonly property real wide: Math.max(corners[0], corners[1], corners[2], corners[3])
                    readonly property bool tucksLeft: Math.min(corners[0], corners[3]) < wide
                    readonly property real tucked: Math.min(corners[0], corners[1], corners[2], corners[3])
                    // The radius drawn: a rectangle clamps it to half its shorter side.
                    readonly property real drawn: Math.min(wide, width / 2, height / 2)
                    visible: !root.isBarePicture
                    anchors.fill: parent
                    radius: wide
                    color: root.isAgent ? Theme.chatMe : Theme.chatOther
                    // Its inner corners lie within the wide shape's straight edges.
                    Rectangle {
                        readonly property real topCorner: shape.tucksLeft ? shape.corners[0] : shape.corners[1]
                        readonly property real bottomCorner: shape.tucksLeft ? shape.corners[3] : shape.corners[2]
                        visible: shape.tucked < shape.wide
                        x: shape.tucksLeft ? 0 : shape.width - width
                        y: topCorner < shape.wide ? 0 : shape.drawn
                        width: Math.min(shape.width, shape.drawn + shape.tucked)
                        height: (bottomCorner < shape.wide ? shape.height : shape.height - shape.drawn) - y
                        radius: shape.tucked
                        color: shape.color
                    }
                }

                Column {
                    id: bubbleContent
                    x: frame.sideInset
                    y: frame.inset
                    width: frame.width - 2 * frame.sideInset
                    spacing: 6

                    Slot {
                        bubble: root
                        width: bubbleContent.width
                        active: root.hasQuote
                        sourceComponent: root.parts?.quote ?? null
                    }

                    Text {
                        id: textBody
                        objectName: "bodyText"
                        visible: root.textual
                        width: bubbleContent.width
                        text: root.textual ? root.bodyText : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: root.foreground
                        font: Theme.bodyFont
                    }

                    Slot {
                        id: otherBody
                        bubble: root
                        width: bubbleContent.width
                        active: !root.textual
                        sourceComponent: root.body === "picture" ? root.parts?.picture ?? null
                                       : root.body === "link" ? root.parts?.link ?? null
                                       : root.body === "call" ? root.parts?.call ?? null
                                       : root.body === "bank" ? root.parts?.bank ?? null : null
                    }
                }
            }

            Slot {
                bubble: root
                active: root.hasReactions
                // Hangs 12 points below the bubble's bottom corner.
                y: frame.height + 12 - height
                x: root.isAgent ? 8 : frame.width - width - 8
                sourceComponent: root.parts?.reactions ?? null
            }
        }

        Slot {
            bubble: root
            x: column.width - width
            active: root.isAgent && root.orderId !== "" && root.canEditOrder
            sourceComponent: root.parts?.editOrder ?? null
        }

        Slot {
            bubble: root
            x: root.isAgent ? column.width - width : 0
            active: root.footer === "retry" || root.footer === "info"
            sourceComponent: root.footer === "retry" ? root.parts?.retryFooter ?? null : root.parts?.infoFooter ?? null
        }
    }
}
