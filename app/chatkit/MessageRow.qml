import QtQuick
import Marovelle

// One row of either chat's message list, made by the list for any row (it hands a row scrolled away to the
// next one scrolled in, whatever its kind): the day label where one is due, a notice or a card (the chat's
// part for its kind), or a message in its bubble. The bubble: its side (one's own at the trailing edge), the
// avatar's room on the other side, the sender's name above a run, the shape with its corners, the quote, the
// text, the attachment (the chat's part), the reactions, and below it the chat's extra and footer; the
// highlight after a jump, the menu (a secondary click or a held press) and where the chat swipes, the swipe to
// reply. Everything it shows comes decided with the row (`message`, the row's roles: the chat's row model);
// the parts few rows have are loaded only while shown, from `parts` (one BubbleParts of the chat per list),
// and read what they show from the row of their slot (the Loader's `bubble`). It changes nothing of the
// message: every action leaves through a signal, and on the chat's screen (`screen`) a reply, a reaction
// and a tapped picture go to the screen's model, composer and viewer.
Item {
    id: root

    // The row's roles. While a list tears a row down its data goes first, so every read asks whether it is
    // still there.
    required property var model
    readonly property var message: root.model
    property BubbleParts parts
    // The kit's ChatView the row is on; null in a bare list.
    property ChatView screen

    readonly property string kind: root.message?.kind ?? ""
    readonly property string messageId: root.message?.messageId ?? ""
    readonly property bool isBubble: root.kind === "message" || root.kind === "bubble"
    readonly property bool mine: root.message?.mine ?? false
    readonly property bool highlighted: root.message?.highlighted ?? false
    // The leading side keeps 34 points for the avatar (and the bubble at least its height) where the chat
    // shows avatars; `avatarShown` loads it there.
    property bool avatarRoom: false
    property bool avatarShown: true
    property string avatarName: root.message?.senderName ?? ""
    property string avatarUrl: root.message?.avatarUrl ?? ""
    // The avatar's room is kept out of the bubble's widest (on both sides where the chat says so).
    property bool avatarNarrows: avatarRoom
    property bool showsSenderName: root.message?.showsSenderName ?? false
    readonly property string senderName: root.message?.senderName ?? ""
    property real topSpace: 0
    property real padding: 0
    property bool swipeToReply: false
    property bool canReply: false
    // The chat's extra part below the bubble shows (an order to edit).
    property bool extraShown: false

    readonly property bool framed: root.message?.framed ?? true
    readonly property real inset: root.framed ? root.parts?.inset ?? 0 : 0
    readonly property real sideInset: root.framed ? 12 : 0
    readonly property color foreground: root.mine ? "white" : "black"
    readonly property real maxColumnWidth: Math.max(0, Math.min(560, width - 56 - 6 - (avatarNarrows ? 34 : 0)))
    // The column of the sender's name, the bubble, the extra and the footer, 2 points apart: laid out by
    // bindings, so that a row knows its height as it is made (the list places the rows after it by it).
    readonly property real columnWidth: Math.min(root.maxColumnWidth,
                                                 Math.max(senderLine.active ? senderLine.width + 6 : 0, frame.width,
                                                          extra.active ? extra.width : 0, footer.active ? footer.width : 0))
    readonly property real columnHeight: (senderLine.active ? senderLine.height + 2 : 0) + frame.height
                                         + (extra.active ? 2 + extra.height : 0) + (footer.active ? 2 + footer.height : 0)
    readonly property real columnX: root.dragX + (root.mine ? root.width - root.columnWidth : root.avatarRoom ? 34 : 0)
    readonly property real columnY: root.topSpace + root.padding + root.contentHeight - root.columnHeight
    readonly property real contentHeight: Math.max(avatarRoom ? 28 : 0, root.columnHeight)
    // The width inside the bubble's side insets.
    readonly property real innerWidth: frame.innerWidth
    readonly property var menuActions: root.message?.menuActions ?? []
    // The menu open on this row, if any, and the offset while dragged (0 at rest).
    readonly property alias menu: menuArea.menu
    property alias dragX: menuArea.dragX

    // A menu entry other than "Trả lời" (which replies).
    signal chosen(string action)
    signal reacted(string emoji)
    signal replyRequested()
    signal imageTapped(string url)
    signal jumpRequested(string messageId)
    signal retryRequested()
    signal extraRequested()

    objectName: "message-" + root.messageId
    implicitHeight: dayText.visible ? dayText.height + (root.kind === "day" ? 0 : 4) + body.height : body.height
    ListView.onPooled: menuArea.release()
    onReplyRequested: {
        if (root.screen)
            root.screen.reply(root.messageId)
    }
    onReacted: (emoji) => {
        if (root.screen)
            root.screen.react(root.messageId, emoji)
    }
    onImageTapped: (url) => {
        if (root.screen)
            root.screen.viewing = url
    }

    // Where a part of the column of this width starts: with the side of the message.
    function edge(itemWidth: real): real {
        return root.columnX + (root.mine ? root.columnWidth - itemWidth : 0)
    }

    Text {
        id: dayText
        objectName: "dayLabel"
        visible: root.kind === "day" || (root.message?.showsDay ?? false)
        width: root.width
        topPadding: 10
        bottomPadding: 10
        horizontalAlignment: Text.AlignHCenter
        text: visible ? root.message?.dayLabel ?? "" : ""
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.Medium
        color: Theme.secondaryLabel
    }

    // What the message is laid out in: the notice or card of its kind, or the bubble's frame.
    Item {
        id: body
        y: dayText.visible ? dayText.height + 4 : 0
        width: root.width
        height: root.isBubble ? root.topSpace + 2 * root.padding + root.contentHeight
                              : root.kind === "day" ? 0 : card.height

        Loader {
            id: card
            readonly property Item bubble: root
            width: root.width
            active: !root.isBubble && root.kind !== "day" && root.kind !== ""
            visible: active
            sourceComponent: root.parts?.card(root.kind) ?? null
        }

        // Beneath the bubble's parts, so that those that take clicks (chips, quote, pictures) take them first.
        MessageMenuArea {
            id: menuArea
            visible: root.isBubble
            width: root.width
            height: body.height
            swipes: root.swipeToReply
            canReply: root.canReply
            onRequested: (x, y) => menuArea.show(x, y, ChatKit.menuItems(root.menuActions, root.message?.deleteTitle ?? ""),
                                                 root.message?.paletteTitles ?? [], root.message?.reactionPalette ?? [])
            onChosen: action => action === "reply" ? root.replyRequested() : root.chosen(action)
            onReacted: emoji => root.reacted(emoji)
            onReplyRequested: root.replyRequested()
        }

        // What slides right under the indicator while dragged is placed `dragX` further.
        Loader {
            x: root.dragX
            y: root.topSpace
            width: root.width
            height: root.contentHeight + 2 * root.padding
            active: root.isBubble && root.highlighted
            sourceComponent: root.parts?.highlight ?? null
        }

        Loader {
            readonly property Item bubble: root
            x: root.dragX
            y: root.topSpace + root.padding + root.contentHeight - 28
            active: root.isBubble && root.avatarRoom && root.avatarShown
            visible: active
            sourceComponent: root.parts?.avatar ?? null
        }

        // Bottom-aligned with the avatar's room; one's own against the trailing edge.
        Loader {
            id: senderLine
            readonly property Item bubble: root
            x: root.columnX + 6
            y: root.columnY
            active: root.isBubble && root.showsSenderName
            visible: active
            sourceComponent: root.parts?.senderName ?? null
        }

        Item {
            id: frame
            objectName: "bubble"
            readonly property real innerWidth: width - 2 * root.sideInset
            // The widest of the text, the attachment and the quote. A plain text's comes from its lines, laid out
            // at the widest a bubble allows (below); a rich one's from its item.
            readonly property real contentWidth: Math.max(textBody.visible
                                                          ? root.parts?.textWidth(textBody, textBody.wraps) ?? 0 : 0,
                                                          attachment.implicitWidth,
                                                          (quote.item as Item)?.implicitWidth ?? 0)
            readonly property real bodyTop: root.inset + (quote.active ? quote.height + 6 : 0)
            readonly property real textTop: bodyTop + (attachment.active ? attachment.height + 6 : 0)
            visible: root.isBubble
            x: root.edge(width)
            y: root.columnY + (senderLine.active ? senderLine.height + 2 : 0)
            width: Math.min(root.maxColumnWidth, contentWidth + 2 * root.sideInset)
            height: shape.height + (reactions.active ? root.parts?.reactionsDrop(reactions.height) ?? 0 : 0)
            opacity: root.message?.isPending ? 0.6 : 1
            // Faded, the shape's two overlapping rectangles are drawn as one.
            layer.enabled: (root.message?.isPending ?? false) && root.framed

            // The shape: the wide corners, and the sender's side tucked where the run goes on above or
            // below. Two plain rectangles: the tucked side is a strip with the small radius laid over it.
            Rectangle {
                id: shape
                objectName: "fill"
                readonly property var corners: root.message?.corners ?? [18, 18, 18, 18]
                readonly property real wide: Math.max(corners[0], corners[1], corners[2], corners[3])
                readonly property bool tucksLeft: Math.min(corners[0], corners[3]) < wide
                readonly property real tucked: Math.min(corners[0], corners[1], corners[2], corners[3])
                // The radius drawn: a rectangle clamps it to half its shorter side.
                readonly property real drawn: Math.min(wide, width / 2, height / 2)
                visible: root.framed
                width: frame.width
                height: (textBody.visible ? frame.textTop + textBody.height
                                          : attachment.active ? frame.bodyTop + attachment.height : frame.bodyTop)
                        + root.inset
                radius: wide
                color: root.mine ? Theme.chatMe : Theme.chatOther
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

            // As wide as the quote part makes itself (the customer chat's: the width the body gives it).
            Loader {
                id: quote
                readonly property Item bubble: root
                x: root.sideInset
                y: root.inset
                active: root.isBubble && root.framed && (root.message?.hasQuote ?? false)
                visible: active
                sourceComponent: root.parts?.quote ?? null
            }

            Loader {
                id: attachment
                readonly property Item bubble: root
                readonly property string name: root.isBubble ? root.message?.attachment ?? "" : ""
                x: root.sideInset
                y: frame.bodyTop
                width: frame.innerWidth
                active: attachment.name !== ""
                visible: active
                sourceComponent: root.parts?.attachment(attachment.name) ?? null
            }

            // Plain text is laid out once, at the widest a bubble's text may be: the bubble takes its width from
            // the lines as laid out (the widest, or all of it once one wrapped), where measuring them apart
            // shaped every text twice. A line that fits is drawn from the left edge whatever its direction, as
            // the bubble is only as wide as that line.
            Text {
                id: textBody
                objectName: "bodyText"
                readonly property bool rich: root.message?.richText ?? false
                readonly property int paragraphs: (textBody.text.match(/[\n\u2028]/g) || []).length + 1
                readonly property bool wraps: textBody.lineCount > textBody.paragraphs
                visible: root.isBubble && (root.message?.showsText ?? false)
                x: root.sideInset
                y: frame.textTop
                width: textBody.rich ? frame.innerWidth : Math.max(0, root.maxColumnWidth - 2 * root.sideInset)
                horizontalAlignment: textBody.rich || textBody.wraps ? undefined : Text.AlignLeft
                text: visible ? root.message?.bodyText ?? "" : ""
                textFormat: textBody.rich ? Text.RichText : Text.PlainText
                wrapMode: Text.Wrap
                color: root.foreground
                font: root.parts?.bodyFont ?? Theme.bodyFont
            }

            Loader {
                id: reactions
                readonly property Item bubble: root
                active: root.isBubble && (root.message?.hasReactions ?? false)
                visible: active
                y: shape.height + (root.parts?.reactionsDrop(height) ?? 0) - height
                x: root.parts?.reactionsX(frame.width, width, root.mine) ?? 0
                sourceComponent: root.parts?.reactions ?? null
            }
        }

        Loader {
            id: extra
            readonly property Item bubble: root
            x: root.edge(width)
            y: frame.y + frame.height + 2
            active: root.isBubble && root.extraShown
            visible: active
            sourceComponent: root.parts?.extra ?? null
        }

        Loader {
            id: footer
            readonly property Item bubble: root
            readonly property string name: root.isBubble ? root.message?.footer ?? "time" : ""
            x: root.edge(width)
            y: frame.y + frame.height + 2 + (extra.active ? extra.height + 2 : 0)
            active: root.parts !== null && root.parts.footer(name) !== null
            visible: active
            sourceComponent: root.parts?.footer(name) ?? null
        }

        Loader {
            readonly property Item bubble: root
            x: 8
            y: (body.height - height) / 2
            active: root.dragX > 0
            sourceComponent: root.parts?.swipeIndicator ?? null
        }
    }
}
