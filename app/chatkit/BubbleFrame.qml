import QtQuick
import Marovelle

// What every message row of both chats has around its bubble: the side (one's own at the trailing edge), the
// avatar's room on the other side, the sender's name above a run, the column the chat fills with its bubble
// and what hangs below it (children of the frame go there, in order, each placing itself with `edge`), the
// highlight after a jump, the context menu (a secondary click or a held press) and the swipe to reply. What
// differs between the chats is given: the avatar rule, the paddings, whether the row swipes, the menu the row
// carries. The frame changes nothing of the message: every action leaves through a signal.
// A chat lists thousands of rows and its list hands a row scrolled away to the next one scrolled in: the
// parts few rows have are loaded only while shown, from `frameParts` (BubbleParts, made once per list).
Item {
    id: root

    // One's own message: at the trailing side.
    property bool mine
    // The leading side keeps 34 points for the avatar on every row of a run (and the row at least its
    // height); `avatarShown` loads it there (avatarName, avatarUrl).
    property bool avatarRoom
    property bool avatarShown
    property string avatarName
    property string avatarUrl
    property bool showsSenderName
    property string senderName
    // Above the row (the first of a run), and above and below the column.
    property real topSpace
    property real padding
    property bool highlighted
    // The chat offers the swipe to reply, and this row may be replied to.
    property bool swipeToReply
    property bool canReply
    // The horizontal offset while dragged (0 at rest).
    property alias dragX: menuArea.dragX
    // The row's roles (the chat's row model: a list's `model`). While a list tears a row down its data goes
    // first, so every read asks whether it is still there.
    property var message: ({})
    // The context menu as the chat's rows decide it (its actions in order, the delete entry's title and the
    // reactions: the emoji sent, and as the submenu titles them); `hasMenu` false offers none.
    property bool hasMenu: true
    readonly property var menuActions: root.message?.menuActions ?? []

    property BubbleParts frameParts
    // The avatar's room is kept out of the column's widest (on both sides where the chat says so).
    property bool avatarNarrows: avatarRoom

    default property alias content: column.data
    readonly property real maxColumnWidth: Math.max(0, Math.min(560, width - 56 - 6 - (avatarNarrows ? 34 : 0)))
    readonly property real contentHeight: Math.max(avatarRoom ? 28 : 0, column.height)
    // The menu open on this row, if any.
    readonly property alias menu: menuArea.menu

    // A menu entry other than "Trả lời" (which replies).
    signal chosen(string action)
    signal reacted(string emoji)
    signal replyRequested()

    implicitHeight: topSpace + 2 * padding + contentHeight

    // Where a child of the column of this width lines up: with the side of the message.
    function edge(itemWidth: real): real {
        return root.mine ? column.width - itemWidth : 0
    }

    // The row goes to the list's pool, to come back with another message: a drag under way ends without a
    // reply and an open menu closes.
    function release() {
        menuArea.release()
    }

    // Beneath the row's content, so that the parts that take clicks (chips, quote, pictures) take them first.
    MessageMenuArea {
        id: menuArea
        width: root.width
        height: root.height
        offersMenu: root.hasMenu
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
        active: root.highlighted
        sourceComponent: root.frameParts?.highlight ?? null
    }

    Loader {
        readonly property Item bubble: root
        x: root.dragX
        y: root.topSpace + root.padding + root.contentHeight - 28
        active: root.avatarRoom && root.avatarShown
        visible: active
        sourceComponent: root.frameParts?.avatar ?? null
    }

    // Bottom-aligned with the avatar's room; one's own against the trailing edge.
    Column {
        id: column
        x: root.dragX + (root.mine ? root.width - width : root.avatarRoom ? 34 : 0)
        y: root.topSpace + root.padding + root.contentHeight - height
        width: Math.min(root.maxColumnWidth, implicitWidth)
        spacing: 2

        Loader {
            readonly property Item bubble: root
            x: 6
            active: root.showsSenderName
            visible: active
            sourceComponent: root.frameParts?.senderName ?? null
        }
    }

    Loader {
        readonly property Item bubble: root
        x: 8
        y: (root.height - height) / 2
        active: root.dragX > 0
        sourceComponent: root.frameParts?.swipeIndicator ?? null
    }
}
