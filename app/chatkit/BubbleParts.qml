import QtQuick
import QtQuick.Controls
import Marovelle

// The parts of a message row (MessageRow) that only some rows show at a time, made once per message list
// and shared by all its rows: a row loads one into a slot only while shown, and the part reads what it
// shows from the row of that slot (the Loader it is loaded into carries a `bubble` property). A list of
// thousands of rows thus makes no Component of its own per row. Each chat's parts derive from these and say
// how its bubbles differ: the text's font and inset, the quote, the attachments, the reactions and where
// they hang, the extra and the footers, the cards of rows that are no bubble.
QtObject {
    id: parts

    // The text's font, and its inset above and below inside the bubble (12 points at the sides).
    property font bodyFont: Theme.bodyFont
    property real inset: 10
    property Component quote
    property Component reactions
    property Component extra

    // The part of an attachment ("" for none), of a footer, of a row of another kind than a message.
    function attachment(name: string): Component { return null }
    function footer(name: string): Component { return null }
    function card(kind: string): Component { return null }
    // How far the bottom of the reactions of this height lies below the bubble's shape, and where they start
    // in a bubble of that width.
    function reactionsDrop(height: real): real { return height }
    function reactionsX(bubbleWidth: real, width: real, mine: bool): real { return 0 }

    // How wide a text body's lines are (the widest line, rounded up; all of the body's width once a line
    // wrapped, as `wraps` says). A plain body is laid out at the widest a bubble allows, whatever the bubble's
    // width, so that the bubble's width never depends on itself. Rich text (mentions) is measured by its item.
    function textWidth(body: Text, wraps: bool): real {
        if (body.textFormat === Text.RichText)
            return Math.ceil(body.implicitWidth)
        return wraps ? body.width : Math.ceil(body.contentWidth)
    }

    // The sender's avatar, at the bottom of the leading side.
    readonly property Component avatar: Component {
        AvatarView {
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            objectName: "senderAvatar"
            name: bubble.avatarName
            url: bubble.avatarUrl
            size: 28
        }
    }

    readonly property Component senderName: Component {
        Label {
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            objectName: "senderName"
            text: bubble.senderName
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
    }

    // The row after a jump to it.
    readonly property Component highlight: Component {
        Rectangle {
            objectName: "highlight"
            radius: 14
            color: Qt.rgba(1, 0.8, 0, 0.35)
        }
    }

    // Grows in while the row is dragged to reply.
    readonly property Component swipeIndicator: Component {
        SymbolIcon {
            readonly property var slot: parent
            readonly property var bubble: slot.bubble
            objectName: "swipeIndicator"
            width: 24
            height: 24
            name: "arrowshape.turn.up.left.circle.fill"
            color: Theme.blue
            opacity: Math.min(bubble.dragX / 50, 1)
            scale: 0.6 + Math.min(bubble.dragX / 150, 0.4)
        }
    }
}
