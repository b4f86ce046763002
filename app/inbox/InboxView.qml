import QtQuick
import QtQuick.Controls
import Marovelle

// The chats tab: the inbox list beside the open conversation when the size class is regular, else one
// navigation stack of the list and the pushed chats. Its state and work are the controller's; the shell makes
// a new screen for every workspace. The chat screen is loaded by its address and, until it is part of the
// build, the detail shows the placeholder.
ChatListSplit {
    id: root

    property AppSession session
    property string workspaceId
    readonly property string chatScreen: Qt.resolvedUrl("../chat/CustomerChatView.qml")
    // A chat pushed on the compact stack covers the whole window: the shell hides its tab bar meanwhile.
    readonly property bool hidesTabBar: !regular && inboxController.path.length > 0

    objectName: "inboxScreen"
    controller: inboxController
    stackName: "inboxStack"

    InboxController {
        id: inboxController
        session: root.session
        workspaceId: root.workspaceId
        regular: root.regular
        windowVisibility: root.Window.window ? root.Window.window.visibility : Window.Windowed
    }

    // One chat: the chat screen with the conversation, the session's API and the inbox model once it is part
    // of the build, else the placeholder.
    component ChatPane: Item {
        id: chatPane
        property string chatId
        objectName: "chatPane"
        Loader {
            anchors.fill: parent
            Component.onCompleted: {
                if (inboxController.hasScreen(root.chatScreen))
                    setSource(root.chatScreen, { conversationId: chatPane.chatId, session: root.session,
                                                 inbox: inboxController.model })
                else
                    sourceComponent = root.placeholder
            }
        }
    }

    placeholder: DetailPlaceholder {
        objectName: "detailPlaceholder"
        title: "Chọn một hội thoại"
        systemImage: "bubble.left.and.bubble.right"
        message: "Chọn hội thoại ở danh sách bên trái để trả lời khách hàng."
    }

    listPane: InboxList {
        controller: inboxController
        session: root.session
        workspaceName: root.session ? root.session.workspaceName : ""
        selectedId: root.regular ? inboxController.selectedId : ""
        showHeader: !root.regular
        onOpened: id => inboxController.open(id)
    }

    detail: ChatPane {
        required property string modelData
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        chatId: modelData
    }

    page: Page {
        id: page
        property string chatId
        objectName: "chatPage"
        background: Rectangle { color: "white" }
        header: ToolBar {
            background: Rectangle { color: Theme.barBackground }
            ToolButton {
                objectName: "backButton"
                text: "‹ Chat"
                Accessible.name: "Quay lại"
                onClicked: inboxController.popTo(page.StackView.index - 1)
            }
        }
        ChatPane {
            anchors.fill: parent
            chatId: page.chatId
        }
    }
}
