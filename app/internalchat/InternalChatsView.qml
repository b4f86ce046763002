import QtQuick
import QtQuick.Controls
import Marovelle

// The "Nội bộ" tab: the chat list beside the open chat when the size class is regular, else one navigation
// stack of the list and the pushed chats; the people picker while a mode is chosen. Its state and work are
// the controller's; the shell makes a new screen for every workspace over that workspace's list model.
ChatListSplit {
    id: root

    property AppSession session
    property QtObject list
    // A chat pushed on the compact stack covers the whole window: the shell hides its tab bar meanwhile.
    readonly property bool hidesTabBar: !regular && chatsController.path.length > 0

    objectName: "internalChatsView"
    controller: chatsController
    stackName: "internalChatStack"

    InternalChatsController {
        id: chatsController
        session: root.session
        list: root.list
        regular: root.regular
    }

    // One chat screen, made for the chat id it is given and kept for as long as it shows.
    component ChatPane: InternalChatView {
        session: root.session
        list: root.list
        opener: chatsController
    }

    placeholder: DetailPlaceholder {
        objectName: "detailPlaceholder"
        title: "Chọn một cuộc trò chuyện"
        systemImage: "person.3"
        message: "Nhắn tin riêng tư với đồng nghiệp hoặc tạo nhóm. Chỉ người trong cuộc trò chuyện mới đọc được."
    }

    listPane: InternalChatList {
        controller: chatsController
        selectedId: root.regular ? chatsController.selectedId : ""
        onOpened: id => chatsController.tap(id)
    }

    detail: ChatPane {
        required property string modelData
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        chatId: modelData
    }

    page: ChatPane {
        showsBack: true
        onBackRequested: chatsController.popTo(StackView.index - 1)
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
