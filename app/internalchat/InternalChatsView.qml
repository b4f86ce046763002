import QtQuick
import QtQuick.Controls
import Marovelle

// The "Nội bộ" tab: the chat list beside the open chat when the size class is regular, else one navigation
// stack of the list and the pushed chats; the people picker while a mode is chosen. Its state and work are
// the controller's; the shell makes a new screen for every workspace over that workspace's list model.
Item {
    id: root

    property AppSession session
    property QtObject list
    property bool regular: true
    readonly property alias controller: chatsController
    // A chat pushed on the compact stack covers the whole window: the shell hides its tab bar meanwhile.
    readonly property bool hidesTabBar: !regular && chatsController.path.length > 0

    objectName: "internalChatsView"

    InternalChatsController {
        id: chatsController
        session: root.session
        list: root.list
        regular: root.regular
    }

    Loader {
        objectName: "layout"
        anchors.fill: parent
        sourceComponent: root.regular ? wideLayout : stackedLayout
    }

    // One chat screen, made for the chat id it is given and kept for as long as it shows.
    component ChatPane: InternalChatView {
        session: root.session
        list: root.list
        opener: chatsController
    }

    Component {
        id: placeholder
        DetailPlaceholder {
            objectName: "detailPlaceholder"
            title: "Chọn một cuộc trò chuyện"
            systemImage: "person.3"
            message: "Nhắn tin riêng tư với đồng nghiệp hoặc tạo nhóm. Chỉ người trong cuộc trò chuyện mới đọc được."
        }
    }

    Component {
        id: wideLayout
        TwoPane {
            listWidth: 360
            list: Component {
                InternalChatList {
                    controller: chatsController
                    selectedId: chatsController.selectedId
                    onOpened: id => chatsController.tap(id)
                }
            }
            detail: Component {
                Item {
                    objectName: chatsController.hasSelection ? "chatDetail" : "detailSide"
                    Loader {
                        anchors.fill: parent
                        active: !chatsController.hasSelection
                        sourceComponent: placeholder
                    }
                    // A fresh chat screen for every chat chosen; the same chat again keeps its screen.
                    Repeater {
                        model: chatsController.hasSelection ? [chatsController.selectedId] : []
                        delegate: ChatPane {
                            required property string modelData
                            width: parent ? parent.width : 0
                            height: parent ? parent.height : 0
                            chatId: modelData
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
            objectName: "internalChatStack"
            initialItem: InternalChatList {
                controller: chatsController
                onOpened: id => chatsController.tap(id)
            }

            // The pages above the list follow the controller's path.
            function sync() {
                const wanted = chatsController.path
                let keep = 0
                while (keep < wanted.length && keep + 1 < depth && get(keep + 1)["chatId"] === wanted[keep])
                    ++keep
                if (depth > keep + 1)
                    pop(get(keep), StackView.Immediate)
                for (let i = keep; i < wanted.length; ++i)
                    push(chatPage, { chatId: wanted[i] }, StackView.Immediate)
            }

            Connections {
                target: chatsController
                function onPathChanged() { stack.sync() }
            }
            Component.onCompleted: sync()
        }
    }

    Component {
        id: chatPage
        ChatPane {
            showsBack: true
            onBackRequested: chatsController.popTo(StackView.index - 1)
        }
    }

    // The people picker: a fresh sheet while the controller holds a mode. The chat it made or found opens once
    // the sheet has closed; the mode goes back to none after the sheet has closed, not while it closes.
    Loader {
        id: pickerHost
        objectName: "pickerHost"
        active: chatsController.picker !== ""
        sourceComponent: pickerSheet
    }
    Component {
        id: pickerSheet
        PeoplePickerSheet {
            id: pickerSheetItem
            exclude: []
            chatList: chatsController.listModel
            // The mode it opened in, kept while it closes.
            Component.onCompleted: {
                pickerSheetItem.mode = chatsController.picker
                pickerSheetItem.open()
            }
            onClosed: pickerGone.restart()
            onDone: (chatId) => chatsController.openChat(chatId)
        }
    }
    Timer {
        id: pickerGone
        interval: 0
        onTriggered: chatsController.picker = ""
    }
}
