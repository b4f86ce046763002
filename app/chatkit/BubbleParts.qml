import QtQuick
import QtQuick.Controls
import Marovelle

// The parts of a message row (BubbleFrame) that only some rows show at a time, made once per message list
// and shared by all its rows: a frame loads one into a slot only while shown, and the part reads what it
// shows from the frame of that slot (the Loader it is loaded into carries a `bubble` property). A list of
// thousands of rows thus makes no Component of its own per row.
QtObject {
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
