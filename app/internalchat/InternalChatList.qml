import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The list half of the "Nội bộ" tab: the title with the new-chat menu, the search, one row per chat that
// passes it, and over the list the empty panel or the first load's spinner. Pulling the list down reloads it.
// A tap calls `opened`; the highlighted row is `selectedId`'s.
Item {
    id: root

    property InternalChatsController controller
    property string selectedId
    readonly property InternalChatListViewModel model: controller ? controller.listModel : null
    readonly property bool loading: model !== null && model.isLoading

    signal opened(string chatId)

    objectName: "internalChatList"

    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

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

        ListView {
            id: list
            objectName: "chatList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.DragOverBounds
            model: root.controller ? root.controller.chats : null
            // Pull to refresh.
            onDragEnded: if (contentY < originY - 70 && root.controller) root.controller.reload()
            delegate: ItemDelegate {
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

                objectName: "row-" + chatId
                width: ListView.view.width
                leftPadding: 16
                rightPadding: 16
                topPadding: 6
                bottomPadding: 6
                contentItem: InternalChatRow {
                    displayName: rowItem.displayName
                    photoUrl: rowItem.photoUrl || ""
                    isGroup: rowItem.isGroup
                    isMuted: rowItem.isMuted
                    preview: rowItem.preview
                    timeText: rowItem.timeText
                    unread: rowItem.unread
                    mentions: rowItem.mentions
                    badgeText: rowItem.badgeText
                    emphasised: rowItem.emphasised
                }
                background: Rectangle {
                    objectName: "rowBackground"
                    color: rowItem.chatId === root.selectedId ? Qt.rgba(Theme.blue.r, Theme.blue.g, Theme.blue.b, 0.12)
                                                              : "transparent"
                }
                onClicked: root.opened(chatId)
            }
        }
    }

    BusyIndicator {
        objectName: "loadingSpinner"
        anchors.centerIn: parent
        visible: root.loading
        running: visible
    }

    EmptyStateView {
        id: emptyState
        objectName: "emptyState"
        anchors.fill: parent
        anchors.topMargin: 120
        visible: root.controller !== null && !root.loading && list.count === 0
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
