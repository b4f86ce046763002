import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The list half of the "Nội bộ" tab: the title with the new-chat menu, the search, one row per chat that
// passes it, and over the list the empty panel. Pulling the list down reloads it. A tap calls `opened`; the
// highlighted row is `selectedId`'s.
ChatListPane {
    id: root

    property InternalChatsController controller
    property string selectedId
    readonly property InternalChatListViewModel model: controller ? controller.listModel : null

    signal opened(string chatId)

    objectName: "internalChatList"
    listName: "chatList"
    rows: controller ? controller.chats : null
    loading: model !== null && model.isLoading
    pullsToRefresh: true
    onPulled: if (root.controller) root.controller.reload()

    RowLayout {
        objectName: "titleRow"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 8
        Layout.topMargin: 8
        Label {
            Layout.fillWidth: true
            text: "Nội bộ"
            font: Theme.titleFont
        }
        ToolButton {
            id: newChatButton
            objectName: "newChatButton"
            Accessible.name: "Cuộc trò chuyện mới"
            contentItem: SymbolIcon {
                implicitWidth: 20
                implicitHeight: 20
                name: "square.and.pencil"
                color: Theme.blue
            }
            onClicked: newChatMenu.popup(newChatButton, 0, newChatButton.height)

            Menu {
                id: newChatMenu
                objectName: "newChatMenu"
                ShellMenuItem {
                    objectName: "newGroup"
                    text: "Tạo nhóm"
                    symbol: "person.3.fill"
                    onTriggered: root.controller.picker = "group"
                }
                ShellMenuItem {
                    objectName: "newDirect"
                    text: "Chat 1-1"
                    symbol: "person.fill"
                    onTriggered: root.controller.picker = "direct"
                }
            }
        }
    }

    SearchCapsule {
        objectName: "internalChatSearch"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 4
        Layout.bottomMargin: 8
        placeholder: "Tìm cuộc trò chuyện"
        text: root.controller ? root.controller.search : ""
        onEdited: text => { if (root.controller) root.controller.search = text }
    }

    delegate: ChatListItem {
        id: rowItem
        required property string chatId
        required property string displayName
        required property var photoUrl
        required property bool isGroup
        required property bool isMuted
        required property string preview
        required property string timeText
        required property int unread
        required property int mentions
        required property string badgeText
        required property bool emphasised

        rowId: chatId
        selected: chatId === root.selectedId
        // Every value comes computed from the list's row; the count is gray while muted.
        contentItem: ChatListRowFrame {
            title: rowItem.displayName
            avatarUrl: rowItem.photoUrl || ""
            avatarSize: 54
            group: rowItem.isGroup
            preview: rowItem.preview
            timeText: rowItem.timeText
            emphasised: rowItem.emphasised
            marked: rowItem.isMuted
            markSymbol: "bell.slash.fill"
            markSize: 11
            unread: rowItem.unread > 0
            mentioned: rowItem.mentions > 0
            badgeText: rowItem.badgeText
            badgeColor: rowItem.isMuted ? "gray" : Theme.blue
            accessibleParts: [rowItem.displayName, rowItem.isMuted ? "Đã tắt thông báo" : "", rowItem.preview,
                              rowItem.timeText, unread && mentioned ? "Có nhắc đến bạn" : "",
                              unread ? rowItem.badgeText + " tin chưa đọc" : ""]
        }
        onClicked: root.opened(chatId)
    }

    overlays: EmptyStateView {
        id: emptyState
        objectName: "emptyState"
        anchors.fill: parent
        anchors.topMargin: 120
        visible: root.controller !== null && !root.loading && root.count === 0
        readonly property bool searching: root.controller !== null && root.controller.search !== ""
        title: searching ? "Không tìm thấy" : "Chưa có cuộc trò chuyện"
        systemImage: "bubble.left.and.bubble.right"
        message: searching ? "" : "Nhắn tin riêng tư với đồng nghiệp hoặc tạo nhóm. Chỉ người trong cuộc trò chuyện mới đọc được."
        Button {
            objectName: "createGroupButton"
            visible: !emptyState.searching
            text: "Tạo nhóm"
            highlighted: true
            onClicked: root.controller.picker = "group"
        }
    }
}
