import QtQuick
import QtQuick.Controls
import Marovelle

// One message of the internal chat's list: its day label when it starts a day, then a system notice, the
// reminder card of a fired reminder or the message's bubble. The bubble's actions go to the chat: a tapped
// picture opens the viewer, a reply makes the message the reply target and focuses the composer, a reaction,
// a jump to the quoted message and a deletion run through the chat's model and controller.
Column {
    id: row

    // The chat screen's parts the row reaches; the list hands them down and empties them before it goes.
    property InternalChatController controller
    property InternalComposerState composer
    property BubbleParts bubbleParts
    readonly property InternalChatViewModel chat: row.controller ? row.controller.model : null

    // The message's roles (InternalMessageRowModel): the bubble reads them all.
    required property var model
    required property var messageId
    required property string kind
    required property bool showsDay
    required property string dayLabel
    required property bool showName
    required property bool highlighted
    required property string creator
    required property var content
    required property var createdAt
    required property var reminderTitle
    required property var reminderDescription
    required property var reminderRepeatText

    // A picture of the bubble was tapped: the screen shows it full window.
    signal imageTapped(string url)

    objectName: "message-" + messageId
    spacing: 4

    Label {
        objectName: "dayLabel"
        visible: row.showsDay
        width: row.width
        topPadding: 10
        bottomPadding: 10
        horizontalAlignment: Text.AlignHCenter
        text: row.dayLabel
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.Medium
        color: Theme.secondaryLabel
    }

    Label {
        objectName: "systemNotice"
        visible: row.kind === "system"
        x: 24
        width: row.width - 48
        topPadding: 6
        bottomPadding: 6
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: row.content ?? ""
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.secondaryLabel
    }

    // A row scrolled away goes to the list's pool and comes back with another message: nothing of this one's
    // state may stay (a drag under way, an open menu).
    ListView.onPooled: bubble.release()

    InternalBubble {
        id: bubble
        objectName: "messageBubble"
        visible: row.kind !== "system" && row.kind !== "reminder"
        width: row.width
        chat: row.chat
        frameParts: row.bubbleParts
        message: row.model
        showName: row.showName
        highlighted: row.highlighted
        onImageTapped: (url) => row.imageTapped(url)
        onReplyRequested: {
            if (!row.chat)
                return
            row.chat.replyTo(row.messageId)
            if (row.composer)
                row.composer.focused = true
        }
        onReacted: (emoji) => { if (row.chat) row.chat.beginReact(row.messageId, emoji) }
        onJumpRequested: (id) => { if (row.controller) row.controller.jump(id) }
        onDeleteRequested: { if (row.chat) row.chat.beginDelete(row.messageId) }
    }

    // The card of a fired reminder, only on its row.
    Loader {
        objectName: "reminderCard"
        width: row.width
        active: row.kind === "reminder"
        visible: active
        sourceComponent: ReminderCard {
            createdAt: row.createdAt
            content: row.content ?? ""
            reminderTitle: row.reminderTitle
            reminderDescription: row.reminderDescription
            reminderRepeatText: row.reminderRepeatText
            creator: row.creator
        }
    }
}
