import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One of a customer's conversations in the detail screen: the channel, the last message, its time and the
// unread count. A tap opens it in the inbox.
AbstractButton {
    id: row

    required property string conversationId
    required property string channelType
    required property string channelName
    required property string preview
    required property string timeText
    required property int unreadCount
    // The channel's display name, for a conversation without a channel name.
    property string channelLabel

    readonly property string title: channelName !== "" ? channelName : channelLabel

    objectName: "conversation-" + conversationId
    topPadding: 6
    bottomPadding: 6
    Accessible.name: title

    contentItem: RowLayout {
        spacing: 12
        ChannelBadge { type: row.channelType; size: 28 }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "title"
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            Label {
                objectName: "preview"
                Layout.fillWidth: true
                text: row.preview
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14
                color: Theme.secondaryLabel
            }
        }
        ColumnLayout {
            Layout.leftMargin: 8
            spacing: 2
            Label {
                objectName: "time"
                Layout.alignment: Qt.AlignRight
                text: row.timeText
                font.pixelSize: 12
                color: Theme.secondaryLabel
            }
            Label {
                objectName: "unreadBadge"
                Layout.alignment: Qt.AlignRight
                visible: row.unreadCount >= 1
                leftPadding: 6
                rightPadding: 6
                topPadding: 2
                bottomPadding: 2
                text: row.unreadCount
                color: "white"
                font.pixelSize: 11
                font.bold: true
                background: Rectangle {
                    radius: height / 2
                    color: Theme.blue
                }
            }
        }
    }
    background: Rectangle { color: row.down ? Qt.rgba(0, 0, 0, 0.05) : "transparent" }
}
