import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The screen of one customer conversation on the kit's chat screen: the header with the contact, its status
// menu and call button, the composer with the tools menu, and the chat's sheets, dialogs and alerts over it.
// The view state below is the screen's own; the chat's menus, sheets, dialogs and call button attach to the
// slots below.
ChatView {
    id: root

    property string conversationId
    property AppSession session
    property InboxViewModel inbox

    // View state: the composer's text and focus, the picture on screen, the message waiting for the delete
    // confirmation, the order being edited, the tool sheet on screen and the rename dialog with its text.
    property alias draft: composerState.draft
    property alias composerFocused: composerState.focused
    property string confirmDeleteId
    property string editOrderId
    property string tool
    property bool showRename: false
    property string nameDraft

    // The tools menu, the composer's first slot.
    property Component toolsMenu: Component {
        ChatToolsButton {
            hasAssistant: root.session ? root.session.capabilities.hasAssistant : undefined
            hasMisa: root.session ? root.session.capabilities.hasMisa : undefined
            canManageOrders: chatController.canManageOrders
            onToolChosen: chosen => root.tool = chosen
        }
    }
    // What the list's bubbles load when their message has it, made once for all of them.
    readonly property MessageBubbleParts bubbleParts: MessageBubbleParts {}
    readonly property ChatViewModel model: chatController.model
    // The conversation itself: its names, status and contact.
    readonly property ConversationState conversation: chatController.conversation
    readonly property ListView list: messageList.list

    objectName: "chatView"
    controller: chatController
    composer: composerState
    presentations: ChatPresentations { chat: root }

    ChatController {
        id: chatController
        session: root.session
        inbox: root.inbox
        chatId: root.conversationId
        windowVisibility: root.Window.window ? root.Window.window.visibility : Window.Windowed
        // Hidden with its tab when another tab is chosen.
        shown: root.visible
    }
    ChatComposerState {
        id: composerState
        chat: chatController.model
    }

    // A closed tool sheet or order sheet may have posted messages: refresh once.
    onToolChanged: if (tool === "") chatController.refreshOnce()
    onEditOrderIdChanged: if (editOrderId === "") chatController.refreshOnce()

    headerItems: [
        AvatarView {
            name: root.conversation?.displayName ?? ""
            url: root.conversation?.contactAvatar ?? ""
            size: 32
        },
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                objectName: "chatTitle"
                Layout.fillWidth: true
                text: root.conversation?.displayName ?? ""
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.weight: Font.DemiBold
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: root.conversation?.channelLabel ?? ""
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.secondaryLabel
                elide: Text.ElideRight
            }
        },
        ChatStatusMenu {
            currentStatus: root.conversation?.status ?? ""
            canReply: chatController.canReply
            onStatusChosen: status => root.conversation.startSetStatus(status)
            // The contact's own name, never the title (a phone number or "Khách hàng").
            onRenameRequested: {
                root.nameDraft = root.conversation?.contactName ?? ""
                root.showRename = true
            }
        },
        // The contact's phone as stored and the chat's display name; no button for a number that cannot be
        // dialled (hidden, it takes no room).
        CallButton {
            objectName: "chatCallButton"
            phone: root.conversation?.contactPhone ?? ""
            name: root.conversation?.displayName ?? ""
        }
    ]

    messageDelegate: MessageRow {
        x: 12
        width: ListView.view.width - 24
        screen: root
        parts: root.bubbleParts
        // The contact's side keeps the avatar's room on every row of a run (none in a group); the avatar shows
        // on its last.
        avatarRoom: !(root.conversation?.isGroup ?? false) && !mine
        avatarNarrows: !(root.conversation?.isGroup ?? false)
        avatarShown: message?.lastInRun ?? true
        avatarName: root.conversation?.displayName ?? ""
        avatarUrl: root.conversation?.contactAvatar ?? ""
        topSpace: (message?.firstInRun ?? true) ? 6 : 0
        extraShown: mine && (message?.orderId ?? "") !== "" && chatController.canManageOrders && ChatToolSheets.offers("order")
        onChosen: (action) => {
            if (action === "copy")
                chatController.copyMessage(messageId)
            else if (action === "delete")
                root.confirmDeleteId = messageId
        }
        onRetryRequested: root.model.startResend(messageId)
        onExtraRequested: root.editOrderId = message?.orderId ?? ""
    }

    // The draft empties for good as it goes: a failed message is sent again from its bubble.
    composerItems: ComposerFrame {
        Layout.fillWidth: true
        composer: composerState
        canReply: chatController.canReply
        uploadLabel: "Đang gửi ảnh…"
        leading: root.toolsMenu
    }
}
