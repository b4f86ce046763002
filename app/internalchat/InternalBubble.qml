import QtQuick
import QtQuick.Controls
import Marovelle

// One message of an open internal chat (any type but "system" and "reminder") in the kit's frame: the
// member's own messages at the trailing side, a colleague's at the leading side with the sender's avatar in a
// group; the sender's name above a run (showName), the bubble (InternalBubbleContent), the reaction chips and
// the send time. A drag to the right of at least 55 points replies on release; a secondary click or a held
// press opens the menu the row carries (reaction palette, reply, copies, delete). A deleted message has
// neither menu, chips nor drag. Every action leaves through a signal; the row changes nothing itself.
//
// Properties:
//   chat            InternalChatViewModel of the open chat (myId, isGroup, name(of:), photoUrl(of:))
//   frameParts      the parts the frame loads (BubbleParts, one for the whole list)
//   message         the message's roles (InternalMessageRowModel: a list's `model`; absent values may be
//                   undefined), its menu among them
//   showName        a colleague's name above the bubble, and 6 points more on top (also for one's own)
//   highlighted, dragX                          as the frame has them
// Signals:
//   imageTapped(url), jumpRequested(messageId)   from the bubble
//   replyRequested()                             a completed swipe or "Trả lời"
//   reacted(emoji)                               a palette entry or a chip (the bare emoji)
//   deleteRequested()                            "Xóa tin của bạn" (no confirmation)
BubbleFrame {
    id: root

    property InternalChatViewModel chat
    property bool showName: false

    signal imageTapped(string url)
    signal jumpRequested(string messageId)
    signal deleteRequested()

    readonly property string sender: root.message?.senderId ?? ""
    readonly property string myId: root.chat ? root.chat.myId : ""
    readonly property bool isDeleted: root.message?.isDeleted ?? false
    readonly property var reactions: root.isDeleted ? [] : root.message?.reactions ?? []
    // Names follow the chat's users and members as they load. Bindings test it rather than only mention it:
    // the compiled form of a binding drops a bare mention, and with it the dependency.
    property int namesRevision: 0

    mine: root.sender !== "" && root.sender === root.myId
    avatarRoom: !root.mine && root.chat !== null && root.chat.isGroup
    avatarShown: true
    avatarName: root.namesRevision >= 0 && root.chat ? root.chat.name(root.sender) : ""
    avatarUrl: root.namesRevision >= 0 && root.chat ? root.chat.photoUrl(root.sender) : ""
    showsSenderName: !root.mine && root.showName
    senderName: root.avatarName
    topSpace: root.showName ? 6 : 0
    padding: 2
    swipeToReply: true
    canReply: !root.isDeleted && root.message?.type !== "system"
    hasMenu: !root.isDeleted
    onChosen: (action) => {
        if (action === "copy" || action === "copyCaption")
            InternalChatPieces.copyText(root.message?.content ?? "")
        else if (action === "copyImage")
            InternalChatPieces.copyImage((root.message?.imageUrls ?? [])[0] ?? "")
        else if (action === "delete")
            root.deleteRequested()
    }

    Connections {
        target: root.chat
        function onUsersChanged() { root.namesRevision++ }
        function onDetailChanged() { root.namesRevision++ }
    }

    InternalBubbleContent {
        objectName: "bubble"
        x: root.edge(width)
        width: implicitWidth
        height: implicitHeight
        chat: root.chat
        message: root.message
        mine: root.mine
        myId: root.myId
        namesRevision: root.namesRevision
        maxWidth: root.maxColumnWidth
        onImageTapped: (url) => root.imageTapped(url)
        onJumpRequested: (id) => root.jumpRequested(id)
    }
    // Made only for a message with reactions.
    Loader {
        x: root.edge(width)
        active: root.reactions.length > 0
        visible: active
        sourceComponent: ReactionChips {
            objectName: "reactionChips"
            reactions: root.reactions
            myId: root.myId
            onReacted: (emoji) => root.reacted(emoji)
        }
    }
    Label {
        objectName: "timeLabel"
        x: root.edge(width)
        leftPadding: 6
        rightPadding: 6
        text: root.message?.createdAt ? InternalChatPieces.clock(root.message?.createdAt) : ""
        font.pixelSize: 10
        color: Theme.secondaryLabel
    }
}
