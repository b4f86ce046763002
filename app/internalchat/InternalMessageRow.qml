import QtQuick
import QtQuick.Controls
import Marovelle

// One message of the internal chat's list: its day label when it starts a day, then a system notice, a
// reminder card or the message's bubble, each wired to the chat screen.
Column {
    id: row

    required property var chat
    required property string messageId
    required property var senderId
    required property string kind
    required property bool showsDay
    required property string dayLabel
    required property bool showName
    required property bool highlighted
    required property string creator
    required property string content
    required property string previewText
    required property bool isDeleted

    objectName: "message-" + messageId
    spacing: 4

    Label {
        objectName: "dayLabel"
        visible: row.showsDay
        width: row.width
        topPadding: 10
        bottomPadding: 10
        horizontalAlignment: Text.AlignHCenter
        text: row.dayLabel
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.Medium
        color: Theme.secondaryLabel
    }

    Label {
        objectName: "systemNotice"
        visible: row.kind === "system"
        x: 24
        width: row.width - 48
        topPadding: 6
        bottomPadding: 6
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: row.content
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.secondaryLabel
    }

    // The reminder card's place: the reminder's line and its creator.
    Label {
        objectName: "reminderCard"
        visible: row.kind === "reminder"
        x: 12
        width: row.width - 24
        wrapMode: Text.Wrap
        text: row.previewText + (row.creator !== "" ? " · " + row.creator : "")
        textFormat: Text.PlainText
        font.pixelSize: 14
    }

    // The bubble's place: the sender's name when it starts a run, and the message's text.
    Rectangle {
        id: bubble
        objectName: "bubble"
        visible: row.kind === "bubble"
        readonly property bool own: row.chat.session !== null && !!row.senderId && row.senderId === row.chat.session.userId
        x: own ? row.width - width - 12 : 12
        width: Math.min(bubbleText.implicitWidth + 24, row.width * 0.75)
        height: bubbleColumn.implicitHeight + 16
        radius: 16
        color: row.highlighted ? Qt.rgba(1, 0.8, 0, 0.45) : (own ? Theme.chatMe : Theme.chatOther)
        Column {
            id: bubbleColumn
            x: 12
            y: 8
            width: parent.width - 24
            Label {
                objectName: "senderName"
                visible: row.showName
                text: row.chat.model ? row.chat.model.name(row.senderId || "") : ""
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Theme.secondaryLabel
            }
            Label {
                id: bubbleText
                width: parent.width
                wrapMode: Text.Wrap
                text: row.isDeleted ? "Tin nhắn đã bị xóa" : row.previewText
                textFormat: Text.PlainText
                color: bubble.own ? "white" : "black"
            }
        }
    }
}
