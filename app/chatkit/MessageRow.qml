import QtQuick
import Marovelle

// One row of either chat's message list, made by the list for any row (it hands a row scrolled away to the
// next one scrolled in, whatever its kind). The drawing reads the row from the chat's row model and draws
// what most rows are: the day label, the highlight after a jump, the avatar's disc, the sender's name, the
// bubble's shape with its corners, a plain text and the footer's text (MessageRowDrawing). What few rows show
// is loaded only while shown, from `parts` (one BubbleParts of the chat per list), placed where the drawing
// says: a notice or a card (a row of the chat's own kind), the photo over the avatar, the quote, the
// attachment, the reactions, the chat's extra, a footer's button or spinner, the swipe's
// indicator; they read what they show from the row of their slot (the Loader's `bubble`). The one pointer area
// beneath them opens the menu (a secondary click or a held press) and, where the chat swipes, replies. It
// changes nothing of the message: every action leaves through a signal, and on the chat's screen (`screen`) a
// reply, a reaction and a tapped picture go to the screen's model, composer and viewer.
MessageRowDrawing {
    id: root

    // The row's roles, for the parts that read more than the drawing. While a list tears a row down its data
    // goes first, so every read asks whether it is still there.
    required property var model
    required property int index
    readonly property var message: root.model
    property BubbleParts parts
    // The kit's ChatView the row is on; null in a bare list.
    property ChatView screen

    property bool swipeToReply: false
    property bool canReply: false
    // The menu open on this row, if any.
    readonly property alias menu: menuArea.menu

    // A menu entry other than "Trả lời" (which replies).
    signal chosen(string action)
    signal reacted(string emoji)
    signal replyRequested()
    signal imageTapped(string url)
    signal jumpRequested(string messageId)
    signal retryRequested()
    signal extraRequested()

    objectName: "message-" + root.messageId
    rows: ListView.view ? ListView.view.model : null
    row: root.index
    bodyFont: root.parts?.bodyFont ?? Theme.bodyFont
    bubbleInset: root.parts?.inset ?? 0
    footerPixelSize: root.parts?.footerPixelSize ?? 11
    footerPadding: root.parts?.footerPadding ?? 4
    dragX: menuArea.dragX
    reactionsBelow: root.parts?.reactionsBelow ?? false
    quoteDrawn: root.parts?.quoteDrawn ?? false
    reactionsDrawn: root.parts?.reactionsDrawn ?? false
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

    // Beneath the row's parts, so that those that take clicks (chips, quote, pictures) take them first.
    MessageMenuArea {
        id: menuArea
        visible: root.isBubble
        y: root.bodyY
        width: root.width
        height: root.bodyHeight
        swipes: root.swipeToReply
        canReply: root.canReply
        // The menu's facts are read only when it is asked for.
        onRequested: (x, y) => {
            const entries = ChatKit.menuItems(root.message?.menuActions ?? [], root.message?.deleteTitle ?? "")
            menuArea.show(x, y, entries, root.message?.paletteTitles ?? [], root.message?.reactionPalette ?? [])
        }
        onChosen: action => action === "reply" ? root.replyRequested() : root.chosen(action)
        onReacted: emoji => root.reacted(emoji)
        onReplyRequested: root.replyRequested()
    }

    // Where the bubble is: a press on it is the pointer area's beneath.
    Item {
        id: frame
        objectName: "bubble"
        visible: root.isBubble
        x: root.bubbleRect.x
        y: root.bubbleRect.y
        width: root.bubbleRect.width
        height: root.bubbleRect.height
        opacity: root.pending ? 0.6 : 1
    }

    // Only a row that shows one of them makes its parts' slots, and keeps them once made: the list hands the row
    // on to other messages, and making the slots again for each message that shows a part cost more than the
    // slots left empty.
    property bool partsMade: false
    onNeedsPartsChanged: if (root.needsParts) root.partsMade = true
    Loader {
        id: partsSlot
        width: root.width
        height: root.height
        active: root.needsParts || root.partsMade
        sourceComponent: RowParts {}
    }

    // The parts tell the drawing the sizes they make themselves while they are loaded; gone, the sizes are
    // (0, 0) again.
    component RowParts: Item {
        Binding {
            target: root
            property: "cardHeight"
            value: cardSlot.item ? cardSlot.height : 0
        }
        Binding {
            target: root
            property: "quoteSize"
            value: quoteSlot.item ? Qt.size((quoteSlot.item as Item).implicitWidth, quoteSlot.height)
                                  : Qt.size(0, 0)
        }
        Binding {
            target: root
            property: "attachmentSize"
            value: attachmentSlot.item ? Qt.size(attachmentSlot.implicitWidth, attachmentSlot.height)
                                       : Qt.size(0, 0)
        }
        Binding {
            target: root
            property: "reactionsSize"
            value: reactionsSlot.item ? Qt.size(reactionsSlot.width, reactionsSlot.height) : Qt.size(0, 0)
        }
        Binding {
            target: root
            property: "extraSize"
            value: extraSlot.item ? Qt.size(extraSlot.width, extraSlot.height) : Qt.size(0, 0)
        }
        Binding {
            target: root
            property: "footerItemSize"
            value: footerSlot.item ? Qt.size(footerSlot.width, footerSlot.height) : Qt.size(0, 0)
        }

        Loader {
            id: cardSlot
            readonly property Item bubble: root
            y: root.bodyY
            width: root.width
            active: root.isCard
            visible: active
            sourceComponent: active ? root.parts?.card(root.kind) ?? null : null
        }

        Loader {
            x: root.avatarRect.x
            y: root.avatarRect.y
            width: root.avatarRect.width
            height: root.avatarRect.height
            active: String(root.avatarPhoto) !== ""
            visible: active
            sourceComponent: CachedImage {
                objectName: "senderPhoto"
                source: root.avatarPhoto
                fillMode: CachedImage.PreserveAspectCrop
                circular: true
            }
        }

        // The bubble's parts, laid out inside its frame, faded with the drawn shape while the message is on its way.
        Item {
            id: inBubble
            x: root.bubbleRect.x
            y: root.bubbleRect.y
            width: root.bubbleRect.width
            height: root.bubbleRect.height
            opacity: root.pending ? 0.6 : 1

            // As wide as the quote part makes itself (the customer chat's: the width the body gives it).
            Loader {
                id: quoteSlot
                readonly property Item bubble: root
                x: root.sideInset
                y: root.inset
                active: root.quoteIsPart
                visible: active
                sourceComponent: active ? root.parts?.quote ?? null : null
            }

            Loader {
                id: attachmentSlot
                readonly property Item bubble: root
                readonly property string name: root.attachment
                x: root.sideInset
                y: root.bodyTop
                width: root.innerWidth
                active: root.hasAttachment
                visible: active
                sourceComponent: active ? root.parts?.attachment(attachmentSlot.name) ?? null : null
            }

            Loader {
                id: reactionsSlot
                readonly property Item bubble: root
                active: root.reactionsArePart
                visible: active
                x: root.reactionsAt.x
                y: root.reactionsAt.y
                sourceComponent: active ? root.parts?.reactions ?? null : null
            }
        }

        Loader {
            id: extraSlot
            readonly property Item bubble: root
            x: root.extraAt.x
            y: root.extraAt.y
            active: root.isBubble && root.extraShown
            visible: active
            sourceComponent: active ? root.parts?.extra ?? null : null
        }

        Loader {
            id: footerSlot
            readonly property Item bubble: root
            x: root.footerItemAt.x
            y: root.footerItemAt.y
            active: root.hasFooterItem
            visible: active
            sourceComponent: active ? root.parts?.footer(root.footerItem) ?? null : null
        }

        Loader {
            readonly property Item bubble: root
            x: 8
            y: root.bodyY + (root.bodyHeight - height) / 2
            active: root.dragX > 0
            visible: active
            sourceComponent: active ? root.parts?.swipeIndicator ?? null : null
        }
    }
}
