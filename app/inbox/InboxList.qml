import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The list half of the inbox: the title row with the workspace chip (compact only), the search row, the
// status chips, one row per conversation with paging at the last one, and the error and empty states over the
// list. Every load goes through the controller and its model; a tap calls `opened`.
ChatListPane {
    id: root

    property InboxController controller
    property AppSession session
    property string workspaceName
    property string selectedId
    property bool showHeader: false
    readonly property InboxViewModel model: controller ? controller.model : null
    readonly property bool empty: count === 0

    signal opened(string conversationId)

    objectName: "inboxList"
    listName: "conversationList"
    rows: model ? model.conversations : null
    loading: model !== null && model.isLoading

    RowLayout {
        objectName: "titleRow"
        visible: root.showHeader
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        Layout.bottomMargin: 4
        Label {
            text: "Marovelle"
            font: Theme.titleFont
            color: Theme.blue
        }
        Item { Layout.fillWidth: true }
        InboxWorkspaceChip {
            visible: root.workspaceName !== "" && root.session !== null && root.session.workspaceList.length >= 2
            session: root.session
            name: root.workspaceName
        }
    }

    SearchCapsule {
        objectName: "inboxSearch"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: root.showHeader ? 4 : 12
        Layout.bottomMargin: 8
        placeholder: "Tìm kiếm"
        text: root.model ? root.model.search : ""
        onEdited: text => { if (root.model) root.model.search = text }
        onSubmitted: if (root.controller) root.controller.submitSearch()
    }

    Flickable {
        objectName: "statusChips"
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 8
        implicitHeight: chips.implicitHeight
        contentWidth: chips.implicitWidth + 32
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        Row {
            id: chips
            x: 16
            spacing: 8
            Repeater {
                model: [{ title: "Tất cả", status: "" }, { title: "Đang mở", status: "open" },
                        { title: "Đang chờ", status: "pending" },
                        { title: "Đã giải quyết", status: "resolved" }]
                delegate: FilterChip {
                    required property var modelData
                    objectName: "chip-" + (modelData.status || "all")
                    text: modelData.title
                    selected: root.model !== null && root.model.status === modelData.status
                    onClicked: if (root.controller) root.controller.chooseStatus(modelData.status)
                }
            }
        }
    }

    delegate: ChatListItem {
        id: rowItem
        required property string conversationId
        required property string displayName
        required property var contactAvatar
        required property var channelType
        required property string status
        required property string preview
        required property string timeText
        required property int unreadCount

        rowId: conversationId
        selected: conversationId === root.selectedId
        contentItem: ConversationRow {
            displayName: rowItem.displayName
            contactAvatar: rowItem.contactAvatar || ""
            channelType: rowItem.channelType || ""
            status: rowItem.status
            preview: rowItem.preview
            timeText: rowItem.timeText
            unreadCount: rowItem.unreadCount
        }
        onClicked: root.opened(conversationId)
        Component.onCompleted: if (root.controller) root.controller.rowShown(conversationId)
        ListView.onReused: if (root.controller) root.controller.rowShown(conversationId)
    }
    footer: Item {
        width: ListView.view ? ListView.view.width : 0
        height: root.model && root.model.isLoadingMore ? 40 : 0
        BusyIndicator {
            objectName: "pagingSpinner"
            anchors.centerIn: parent
            visible: root.model !== null && root.model.isLoadingMore
            running: visible
        }
    }

    overlays: [
        Rectangle {
            objectName: "errorState"
            anchors.fill: parent
            visible: root.model !== null && !root.model.isLoading && root.empty && root.model.hasError
            color: "white"
            EmptyStateView {
                anchors.fill: parent
                title: "Không tải được"
                systemImage: "wifi.exclamationmark"
                message: root.model ? root.model.errorMessage : ""
                Button {
                    objectName: "retryButton"
                    text: "Thử lại"
                    onClicked: if (root.controller) root.controller.retry()
                }
            }
        },
        EmptyStateView {
            objectName: "emptyState"
            anchors.fill: parent
            anchors.topMargin: 220
            visible: root.model !== null && !root.model.isLoading && root.empty && !root.model.hasError
            title: root.model && root.model.search !== "" ? "Không tìm thấy" : "Chưa có hội thoại"
            systemImage: "bubble.left.and.bubble.right"
        }
    ]
}
