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

    // The text's font, and its inset above and below inside the bubble (12 points at the sides); the footer's
    // text size and its room at either side.
    property font bodyFont: Theme.bodyFont
    property real inset: 10
    property real footerPixelSize: 11
    property real footerPadding: 4
    property Component quote
    property Component reactions
    property Component extra

    // The part of an attachment ("" for none), of a footer's item beside its text, of a row of another kind
    // than a message.
    function attachment(name: string): Component { return null }
    function footer(name: string): Component { return null }
    function card(kind: string): Component { return null }
    // The reactions hang below the bubble, 2 points clear, at its side; else 12 points over its bottom corner,
    // 8 points in from the other side.
    property bool reactionsBelow: false
    // The quote (its title over two lines of text in a tinted box as wide as the bubble) and the reactions (a
    // white pill of the emoji and their counts) are drawn by the row, taking no tap: no `quote` or `reactions`
    // part is made for them.
    property bool quoteDrawn: false
    property bool reactionsDrawn: false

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
