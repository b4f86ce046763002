import QtQuick
import Marovelle

// One message of a customer chat in the kit's frame: its side, the avatar and sender name of a run, the
// bubble with its corners and body, the quote, the reactions, the edit-order button, the footer and the
// context menu (right click or long press). What it shows comes decided from the chat's rows (`message`: the
// row's roles, a list's `model`); every action leaves through a signal. Texts from the message are plain text.
// A bubble makes only what every message has (the shape and the text) and loads the parts few messages have
// (MessageBubbleParts) only when present; everything it shows follows the row, and nothing is kept from the
// message it showed before (the list hands rows scrolled away to the rows scrolled in).
BubbleFrame {
    id: root

    // The left side's avatar; none for a group or when not given.
    property bool showsAvatar: false
    property bool canEditOrder: false
    // Where the parts few messages have come from: one set for the whole list.
    property MessageBubbleParts parts

    readonly property bool isAgent: root.message?.isAgent ?? false
    readonly property bool isBarePicture: root.message?.isBarePicture ?? false
    readonly property string body: root.message?.body ?? "text"
    readonly property string footer: root.message?.footer ?? "none"
    readonly property color foreground: isAgent ? "white" : "black"
    readonly property bool hasReactions: (root.message?.reactionTexts ?? []).length > 0
    // The body is text unless it is one of the other kinds (loaded into their slot).
    readonly property bool textual: body !== "picture" && body !== "link" && body !== "call" && body !== "bank"

    signal imageTapped(string address)
    signal retryRequested()
    signal deleteRequested()
    signal editOrderRequested(string orderId)
    signal copyRequested()

    frameParts: parts
    mine: isAgent
    // The contact's side keeps the avatar's room on every row of a run; the avatar shows on its last.
    avatarRoom: showsAvatar && !isAgent
    avatarNarrows: showsAvatar
    avatarShown: root.message?.lastInRun ?? true
    showsSenderName: root.message?.showsSenderName ?? false
    senderName: root.message?.senderName ?? ""
    topSpace: (root.message?.firstInRun ?? true) ? 6 : 0
    onChosen: (action) => {
        if (action === "copy")
            copyRequested()
        else if (action === "delete")
            deleteRequested()
    }

    // A slot for one of MessageBubbleParts: loaded only while `active`; what it loads reads `bubble`.
    component Slot: Loader {
        property Item bubble
        active: false
        visible: active
    }

    Item {
        id: frame
        objectName: "bubble"
        readonly property real inset: root.isBarePicture ? 0 : 10
        readonly property real sideInset: root.isBarePicture ? 0 : 12
        readonly property real innerWidth: width - 2 * sideInset
        // The body's own width; the quote takes the width the body gives it. A text's is measured apart
        // from the wrapped Text below, which is laid out at the width this gives it.
        readonly property real bodyWidth: root.textual ? root.parts?.textWidth(textBody.text) ?? 0
                                                       : otherBody.implicitWidth
        // The quote, 6 points above the body.
        readonly property real bodyTop: inset + (quote.active ? quote.height + 6 : 0)
        x: root.edge(width)
        width: Math.min(root.maxColumnWidth, bodyWidth + 2 * sideInset)
        // The reactions hang 12 points below the shape.
        height: shape.height + (root.hasReactions ? 12 : 0)
        opacity: root.message?.isPending ? 0.6 : 1
        // Faded, the shape's two overlapping rectangles are drawn as one.
        layer.enabled: (root.message?.isPending ?? false) && !root.isBarePicture

        // The shape: the wide corners, and the sender's side tucked where the run goes on above or
        // below. Two plain rectangles: the tucked side is a strip with the small radius laid over it.
        Rectangle {
            id: shape
            // A day row's hidden bubble has none.
            readonly property var corners: root.message?.corners ?? [19, 19, 19, 19]
            readonly property real wide: Math.max(corners[0], corners[1], corners[2], corners[3])
            readonly property bool tucksLeft: Math.min(corners[0], corners[3]) < wide
            readonly property real tucked: Math.min(corners[0], corners[1], corners[2], corners[3])
            // The radius drawn: a rectangle clamps it to half its shorter side.
            readonly property real drawn: Math.min(wide, width / 2, height / 2)
            visible: !root.isBarePicture
            width: frame.width
            height: frame.bodyTop + (root.textual ? textBody.height : otherBody.height) + frame.inset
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

        Slot {
            id: quote
            bubble: root
            x: frame.sideInset
            y: frame.inset
            width: frame.innerWidth
            active: root.message?.hasQuote ?? false
            sourceComponent: root.parts?.quote ?? null
        }

        Text {
            id: textBody
            objectName: "bodyText"
            visible: root.textual
            x: frame.sideInset
            y: frame.bodyTop
            width: frame.innerWidth
            text: root.textual ? root.message?.bodyText ?? "" : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: root.foreground
            font: Theme.bodyFont
        }

        Slot {
            id: otherBody
            bubble: root
            x: frame.sideInset
            y: frame.bodyTop
            width: frame.innerWidth
            active: !root.textual
            sourceComponent: root.body === "picture" ? root.parts?.picture ?? null
                           : root.body === "link" ? root.parts?.link ?? null
                           : root.body === "call" ? root.parts?.call ?? null
                           : root.body === "bank" ? root.parts?.bank ?? null : null
        }

        Slot {
            bubble: root
            active: root.hasReactions
            // Hangs 12 points below the bubble's bottom corner.
            y: frame.height - height
            x: root.isAgent ? 8 : frame.width - width - 8
            sourceComponent: root.parts?.reactions ?? null
        }
    }

    Slot {
        bubble: root
        x: root.edge(width)
        active: root.isAgent && (root.message?.orderId ?? "") !== "" && root.canEditOrder
        sourceComponent: root.parts?.editOrder ?? null
    }

    Slot {
        bubble: root
        x: root.edge(width)
        active: root.footer === "retry" || root.footer === "info"
        sourceComponent: root.footer === "retry" ? root.parts?.retryFooter ?? null : root.parts?.infoFooter ?? null
    }
}
