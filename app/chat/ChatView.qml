import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The screen of one customer conversation: the header with the contact, the message list (day separators,
// runs of bubbles, "Tải tin cũ hơn" while older pages exist, the jump-to-newest button), the upload bar and
// the composer. Its logic is the controller's; the view state below is the screen's own. The chat's menus,
// sheets, dialogs and call button attach to the slots below.
Page {
    id: root

    property string conversationId
    property AppSession session
    property InboxViewModel inbox

    // View state: the composer's text and focus, the picture on screen, the message waiting for the delete
    // confirmation, the order being edited, the tool sheet on screen and the rename dialog with its text.
    property alias draft: composerState.draft
    property alias composerFocused: composerState.focused
    property string viewing
    property string confirmDeleteId
    property string editOrderId
    property string tool
    property bool showRename: false
    property string nameDraft

    // Slots: the tools menu (the composer's first slot), the status menu and the call button (the header's
    // right side, in this order), and the presentations laid over the screen (sheets, dialogs, alerts).
    property Component toolsMenu: Component {
        ChatToolsButton {
            hasAssistant: root.session ? root.session.capabilities.hasAssistant : undefined
            hasMisa: root.session ? root.session.capabilities.hasMisa : undefined
            canManageOrders: chatController.canManageOrders
            onToolChosen: chosen => root.tool = chosen
        }
    }
    property Component statusMenu: Component {
        ChatStatusMenu {
            currentStatus: chatController.conversation ? chatController.conversation.status : ""
            canReply: chatController.canReply
            onStatusChosen: status => chatController.conversation.beginSetStatus(status)
            // The contact's own name, never the title (a phone number or "Khách hàng").
            onRenameRequested: {
                root.nameDraft = chatController.conversation ? chatController.conversation.contactName : ""
                root.showRename = true
            }
        }
    }
    // The contact's phone as stored and the chat's display name; no button for a number that cannot be dialled.
    property Component callButton: Component {
        CallButton {
            objectName: "chatCallButton"
            phone: chatController.conversation ? chatController.conversation.contactPhone : ""
            name: chatController.conversation ? chatController.conversation.displayName : ""
        }
    }
    property Component presentations: Component { ChatPresentations { chat: root } }

    // What the list's bubbles load when their message has it, made once for all of them.
    readonly property MessageBubbleParts bubbleParts: MessageBubbleParts {}
    readonly property alias controller: chatController
    readonly property alias composer: composerState
    readonly property ChatViewModel model: chatController.model
    readonly property alias list: messages.list
    property alias followsEnd: messages.followsEnd

    objectName: "chatView"
    background: Rectangle { color: "white" }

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
    onViewingChanged: viewer.url = viewing

    header: ToolBar {
        objectName: "chatHeader"
        background: Rectangle { color: Theme.barBackground }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 8
            spacing: 8
            AvatarView {
                name: chatController.conversation ? chatController.conversation.displayName : ""
                url: chatController.conversation ? chatController.conversation.contactAvatar : ""
                size: 32
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    objectName: "chatTitle"
                    Layout.fillWidth: true
                    text: chatController.conversation ? chatController.conversation.displayName : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    text: chatController.conversation ? chatController.conversation.channelLabel : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                    elide: Text.ElideRight
                }
            }
            Loader {
                objectName: "statusMenuSlot"
                sourceComponent: root.statusMenu
                enabled: chatController.canReply
                visible: status === Loader.Ready
            }
            Loader {
                objectName: "callButtonSlot"
                sourceComponent: root.callButton
                visible: status === Loader.Ready
                // A button that hides itself takes no room either.
                Layout.preferredWidth: status === Loader.Ready && (item as Item).visible ? implicitWidth : 0
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ChatMessageList {
            id: messages
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: chatController
            composer: composerState
            delegate: ChatRowDelegate {
                width: ListView.view.width
                chat: root
            }
        }

        // The draft empties for good as it goes: a failed message is sent again from its bubble.
        ComposerFrame {
            Layout.fillWidth: true
            composer: composerState
            canReply: chatController.canReply
            uploadLabel: "Đang gửi ảnh…"
            leading: root.toolsMenu
        }
    }

    ViewedImage {
        id: viewer
        onClosed: root.viewing = ""
    }

    Loader {
        objectName: "presentations"
        anchors.fill: parent
        sourceComponent: root.presentations
    }
}
