import QtQuick
import QtQuick.Controls
import Marovelle

// The chats tab: the inbox list beside the open conversation when the size class is regular, else one
// navigation stack of the list and the pushed chats. Its state and work are the controller's; the shell makes
// a new screen for every workspace. The chat screen is loaded by its address and, until it is part of the
// build, the detail shows the placeholder.
Item {
    id: root

    property AppSession session
    property string workspaceId
    property bool regular: true
    readonly property alias controller: inboxController
    readonly property string chatScreen: Qt.resolvedUrl("../chat/ChatView.qml")
    // A chat pushed on the compact stack covers the whole window: the shell hides its tab bar meanwhile.
    readonly property bool hidesTabBar: !regular && inboxController.path.length > 0

    objectName: "inboxScreen"

    InboxController {
        id: inboxController
        session: root.session
        workspaceId: root.workspaceId
        regular: root.regular
        windowVisibility: root.Window.window ? root.Window.window.visibility : Window.Windowed
    }

    Loader {
        objectName: "layout"
        anchors.fill: parent
        sourceComponent: root.regular ? wideLayout : stackedLayout
    }

    // One chat: the chat screen with the conversation, the session's API and the inbox model once it is part
    // of the build, else the placeholder.
    component ChatPane: Item {
        id: chatPane
        property string conversationId
        objectName: "chatPane"
        Loader {
            anchors.fill: parent
            Component.onCompleted: {
                if (inboxController.hasScreen(root.chatScreen))
                    setSource(root.chatScreen, { conversationId: chatPane.conversationId, session: root.session,
                                                 inbox: inboxController.model })
                else
                    sourceComponent = placeholder
            }
        }
    }

    Component {
        id: placeholder
        DetailPlaceholder {
            objectName: "detailPlaceholder"
            title: "Chọn một hội thoại"
            systemImage: "bubble.left.and.bubble.right"
            message: "Chọn hội thoại ở danh sách bên trái để trả lời khách hàng."
        }
    }

    Component {
        id: wideLayout
        TwoPane {
            listWidth: 360
            list: Component {
                InboxList {
                    controller: inboxController
                    session: root.session
                    workspaceName: root.session ? root.session.workspaceName : ""
                    selectedId: inboxController.selectedId
                    showHeader: false
                    onOpened: id => inboxController.open(id)
                }
            }
            detail: Component {
                Item {
                    objectName: inboxController.hasSelection ? "chatDetail" : "detailSide"
                    Loader {
                        anchors.fill: parent
                        active: !inboxController.hasSelection
                        sourceComponent: placeholder
                    }
                    // A fresh chat for every conversation chosen.
                    Repeater {
                        model: inboxController.hasSelection ? [inboxController.selectedId] : []
                        delegate: ChatPane {
                            required property string modelData
                            width: parent ? parent.width : 0
                            height: parent ? parent.height : 0
                            conversationId: modelData
                        }
                    }
                }
            }
        }
    }

    Component {
        id: stackedLayout
        StackView {
            id: stack
            objectName: "inboxStack"
            initialItem: InboxList {
                controller: inboxController
                session: root.session
                workspaceName: root.session ? root.session.workspaceName : ""
                showHeader: true
                onOpened: id => inboxController.open(id)
            }

            // The pages above the list follow the controller's path.
            function sync() {
                const wanted = inboxController.path
                let keep = 0
                while (keep < wanted.length && keep + 1 < depth && get(keep + 1)["conversationId"] === wanted[keep])
                    ++keep
                if (depth > keep + 1)
                    pop(get(keep), StackView.Immediate)
                for (let i = keep; i < wanted.length; ++i)
                    push(chatPage, { conversationId: wanted[i] }, StackView.Immediate)
            }

            Connections {
                target: inboxController
                function onPathChanged() { stack.sync() }
            }
            Component.onCompleted: sync()
        }
    }

    Component {
        id: chatPage
        Page {
            id: page
            property string conversationId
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
                conversationId: page.conversationId
            }
        }
    }
}
