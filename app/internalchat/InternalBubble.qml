import QtQuick
import QtQuick.Controls
import Marovelle

// One message of an open internal chat as a row of the message list (any type but "system" and
// "reminder"): the member's own messages at the trailing side, a colleague's at the leading side with the
// sender's avatar in a group; the sender's name above a run (showName), the bubble (InternalBubbleContent),
// the reaction chips and the send time. A drag to the right of at least 55 points replies on release; a
// secondary click or a held press opens the menu (reaction palette, reply, copies, delete). A deleted message
// has neither menu, chips nor drag. Every action leaves through a signal; the row changes nothing itself.
//
// Properties (the list gives the message's roles of InternalMessageListModel under their names, so the row
// can serve as a delegate as it is; absent values may be undefined):
//   chat            InternalChatViewModel of the open chat (myId, isGroup, name(of:), photoUrl(of:))
//   messageId, senderId, type, content, mediaUrl, fileName, imageUrls, hasReply, replyToId, replyToSenderId,
//   replyToPreview, replyToDeleted, isDeleted, createdAt, reactions, mentions
//   showName        a colleague's name above the bubble, and 6 points more on top (also for one's own)
//   highlighted     tinted yellow (after a jump to this message)
//   menuActions, deleteTitle, reactionPalette, paletteTitles   the context menu as the chat's rows decide it
//   dragX           the row's horizontal offset while dragged (0 at rest)
// Signals:
//   imageTapped(url), jumpRequested(messageId)   from the bubble
//   replyRequested()                             a completed swipe or "Trả lời"
//   reacted(emoji)                               a palette entry or a chip (the bare emoji)
//   deleteRequested()                            "Xóa tin của bạn" (no confirmation)
Item {
    id: root

    property InternalChatViewModel chat
    property var messageId
    property var senderId
    property var type: "text"
    property var content: ""
    property var mediaUrl
    property var fileName
    property var imageUrls: []
    property bool hasReply: false
    property var replyToId
    property var replyToSenderId
    property var replyToPreview
    property bool replyToDeleted: false
    property bool isDeleted: false
    property var createdAt
    property var reactions: []
    property var mentions: []
    property bool showName: false
    property bool highlighted: false
    property var menuActions: []
    property string deleteTitle
    property var reactionPalette: []
    property var paletteTitles: []
    property real dragX: 0

    signal imageTapped(string url)
    signal jumpRequested(string messageId)
    signal replyRequested()
    signal reacted(string emoji)
    signal deleteRequested()

    readonly property string sender: root.senderId ?? ""
    readonly property string myId: root.chat ? root.chat.myId : ""
    readonly property bool mine: root.sender !== "" && root.sender === root.myId
    readonly property bool showsAvatar: !root.mine && root.chat !== null && root.chat.isGroup
    readonly property bool showsChips: !root.isDeleted && (root.reactions ?? []).length > 0
    readonly property real topSpace: root.showName ? 6 : 0
    readonly property real leadingSpace: root.showsAvatar ? 28 + 6 : 0
    readonly property real columnMax: Math.max(0, Math.min(560, root.width - 56 - 6 - root.leadingSpace))
    property int namesRevision: 0

    implicitHeight: root.topSpace + 2 + column.height + 2

    Connections {
        target: root.chat
        function onUsersChanged() { root.namesRevision++ }
        function onDetailChanged() { root.namesRevision++ }
    }

    // Beneath the row's content, so that the chips, the quote and the pictures take their own clicks first.
    // The menu of the message as it is now; deleted messages have none.
    MessageMenuArea {
        id: menuArea
        anchors.fill: parent
        enabled: !root.isDeleted
        onRequested: (x, y) => menuArea.show(x, y, ChatKit.menuItems(root.menuActions ?? [], root.deleteTitle),
                                             root.paletteTitles ?? [], root.reactionPalette ?? [])
        onChosen: action => root.act(action)
        onReacted: emoji => root.reacted(emoji)
    }

    // Slides right under the indicator while dragged.
    Item {
        id: shifted
        objectName: "shifted"
        x: root.dragX
        y: root.topSpace
        width: root.width
        height: column.height + 4

        Rectangle {
            objectName: "highlight"
            anchors.fill: parent
            radius: 14
            color: root.highlighted ? Qt.rgba(1, 0.8, 0, 0.35) : "transparent"
        }

        // Only a colleague's messages in a group have it.
        Loader {
            y: 2 + column.height - height
            active: root.showsAvatar
            visible: active
            sourceComponent: AvatarView {
                objectName: "senderAvatar"
                size: 28
                name: { root.namesRevision; return root.chat ? root.chat.name(root.sender) : "" }
                url: { root.namesRevision; return root.chat ? root.chat.photoUrl(root.sender) : "" }
            }
        }

        Column {
            id: column
            objectName: "messageColumn"
            x: root.mine ? root.width - width : root.leadingSpace
            y: 2
            spacing: 2

            Label {
                objectName: "senderName"
                visible: !root.mine && root.showName
                leftPadding: 6
                text: { root.namesRevision; return root.chat ? root.chat.name(root.sender) : "" }
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.secondaryLabel
            }
            InternalBubbleContent {
                id: content
                objectName: "bubble"
                x: root.mine ? column.width - width : 0
                width: implicitWidth
                height: implicitHeight
                chat: root.chat
                senderId: root.senderId
                type: root.type
                content: root.content
                mediaUrl: root.mediaUrl
                fileName: root.fileName
                imageUrls: root.imageUrls
                hasReply: root.hasReply
                replyToId: root.replyToId
                replyToSenderId: root.replyToSenderId
                replyToPreview: root.replyToPreview
                replyToDeleted: root.replyToDeleted
                isDeleted: root.isDeleted
                mentions: root.mentions
                maxWidth: root.columnMax
                onImageTapped: (url) => root.imageTapped(url)
                onJumpRequested: (id) => root.jumpRequested(id)
            }
            ReactionChips {
                objectName: "reactionChips"
                visible: root.showsChips
                x: root.mine ? column.width - width : 0
                reactions: root.showsChips ? root.reactions : []
                myId: root.myId
                onReacted: (emoji) => root.reacted(emoji)
            }
            Label {
                objectName: "timeLabel"
                x: root.mine ? column.width - width : 0
                leftPadding: 6
                rightPadding: 6
                text: root.createdAt ? InternalChatPieces.clock(root.createdAt) : ""
                font.pixelSize: 10
                color: Theme.secondaryLabel
            }
        }
    }

    // Made while the row is dragged.
    Loader {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        active: root.dragX > 0
        sourceComponent: SymbolIcon {
            objectName: "swipeIndicator"
            width: 24
            height: 24
            name: "arrowshape.turn.up.left.circle.fill"
            color: Theme.blue
            opacity: Math.min(root.dragX / 50, 1)
            scale: 0.6 + Math.min(root.dragX / 150, 0.4)
        }
    }

    DragHandler {
        id: drag
        objectName: "swipe"
        target: null
        dragThreshold: InternalChatPieces.dragStart
        acceptedButtons: Qt.LeftButton
        onTranslationChanged: {
            if (drag.active)
                root.dragX = InternalChatPieces.dragOffset(root.dragX, drag.translation.x, drag.translation.y,
                                                           root.isDeleted, root.type === "system")
        }
        onActiveChanged: {
            if (drag.active)
                return
            const released = root.dragX
            springBack.restart()
            if (InternalChatPieces.repliesOnRelease(released))
                root.replyRequested()
        }
    }
    NumberAnimation {
        id: springBack
        target: root
        property: "dragX"
        to: 0
        duration: 300
        easing.type: Easing.OutCubic
    }

    // The menu open on this message, if any.
    readonly property alias menu: menuArea.menu

    // The row goes to the list's pool, to come back with another message: a drag under way ends without a
    // reply and an open menu closes.
    function release() {
        springBack.stop()
        root.dragX = 0
        menuArea.close()
    }

    function act(action) {
        if (action === "reply")
            root.replyRequested()
        else if (action === "copy" || action === "copyCaption")
            InternalChatPieces.copyText(root.content ?? "")
        else if (action === "copyImage")
            InternalChatPieces.copyImage((root.imageUrls ?? [])[0] ?? "")
        else if (action === "delete")
            root.deleteRequested()
    }
}
