import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// "Thông báo": whether this device shows notifications, with the one action that fits, and the current
// workspace's unread conversations from the main view's feed; a row hands its conversation to the session,
// whose main view brings up Chats with it. The feed is the main view's: this screen only draws it. Where the
// desktop has no settings for the app's notifications, this screen is where they are turned off and on.
Page {
    id: root

    // The main view's unread feed (`items`, `totalMessages`); null until the main view has made one.
    property UnreadFeedViewModel feed: null
    property AppSession session: Session
    readonly property alias pushStatus: reader

    objectName: "notificationsView"
    title: "Thông báo"

    PushStatusReader {
        id: reader
        coordinator: PushCoordinator
        windowVisibility: root.Window.window ? root.Window.window.visibility : Window.Windowed
    }

    header: BackBar { page: root }

    ListView {
        id: list
        objectName: "unreadList"
        anchors.fill: parent
        clip: true
        model: root.feed ? root.feed.items : null

        header: Column {
            width: ListView.view ? ListView.view.width : 0
            spacing: 8
            topPadding: 16

            Label {
                x: 16
                text: "Thông báo đẩy"
                font.pixelSize: 13
                color: Theme.secondaryLabel
            }
            RowLayout {
                objectName: "pushStatusRow"
                x: 16
                width: parent.width - 32
                spacing: 8
                SymbolIcon {
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                    name: reader.display === "enabled" ? "bell.badge.fill"
                          : reader.display === "off" ? "bell.slash" : "bell"
                    color: reader.display === "enabled" ? "green"
                           : reader.display === "off" ? "orange" : Theme.secondaryLabel
                }
                Label {
                    objectName: "pushStatusText"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    // Off with a reason: this machine lacks what shows notifications, and no setting would help.
                    text: reader.display === "enabled" ? "Đã bật — bạn sẽ nhận thông báo khi có tin nhắn mới"
                          : reader.display === "off" && reader.turnedOff
                            ? "Đã tắt trên máy này — bạn sẽ không nhận thông báo khi có tin nhắn mới"
                          : reader.display === "off" ? (reader.reason !== "" ? reader.reason
                                                                             : "Đang tắt trong Cài đặt hệ thống")
                          : "Chưa bật thông báo"
                }
            }
            Button {
                objectName: "pushActionButton"
                x: 16
                flat: true
                icon.source: ""
                text: reader.display === "enabled" ? "Gửi thông báo thử"
                      : reader.display === "off" && reader.turnedOff ? "Bật thông báo"
                      : reader.display === "off" ? (reader.reason !== "" ? "Kiểm tra lại" : "Mở Cài đặt để bật")
                      : "Bật thông báo"
                onClicked: {
                    if (reader.display === "enabled")
                        root.session.startTestPush()
                    else if (reader.display === "off" && reader.turnedOff)
                        reader.turnOn()
                    else if (reader.display === "off")
                        reader.refresh() // no system page to open here: read the state again
                    else
                        reader.enable()
                }
            }
            Button {
                objectName: "pushTurnOffButton"
                x: 16
                visible: reader.display === "enabled" && reader.canTurnOff
                flat: true
                text: "Tắt thông báo"
                onClicked: reader.turnOff()
            }
            RowLayout {
                x: 16
                width: parent.width - 32
                Label {
                    text: "Tin nhắn chưa đọc"
                    font.pixelSize: 13
                    color: Theme.secondaryLabel
                }
                Label {
                    objectName: "unreadTotal"
                    visible: root.feed !== null && root.feed.totalMessages >= 1
                    text: root.feed ? "(" + root.feed.totalMessages + ")" : ""
                    font.pixelSize: 13
                    color: Theme.secondaryLabel
                }
                Item { Layout.fillWidth: true }
            }
            BusyIndicator {
                objectName: "feedSpinner"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.feed === null
                running: visible
            }
            EmptyStateView {
                objectName: "unreadEmpty"
                width: parent.width
                height: 180
                visible: root.feed !== null && list.count === 0
                title: "Không có tin chưa đọc"
                systemImage: "checkmark.bubble"
                message: "Tin mới của khách sẽ hiện ở đây."
            }
        }

        delegate: ItemDelegate {
            id: rowItem
            required property string conversationId
            required property string displayName
            required property var contactAvatar
            required property var channelType
            required property string status
            required property string preview
            required property string timeText
            required property int unreadCount

            objectName: "unread-" + conversationId
            width: ListView.view.width
            leftPadding: 16
            rightPadding: 16
            topPadding: 6
            bottomPadding: 6
            contentItem: ConversationRow {
                displayName: rowItem.displayName
                contactAvatar: rowItem.contactAvatar || ""
                channelType: rowItem.channelType || ""
                status: rowItem.status
                preview: rowItem.preview
                timeText: rowItem.timeText
                unreadCount: rowItem.unreadCount
            }
            onClicked: root.session.pushRouter.openConversation(conversationId)
        }
    }
}
