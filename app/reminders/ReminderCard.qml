import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A fired reminder in the internal chat, drawn instead of a bubble for a message of type "reminder": when it
// fired, what it is about, how it repeats and who made it. Read-only: no tap, no menu.
//
// What the chat's message row passes (the roles of the chat's message list under the same names):
//   createdAt            date     when the message was posted, that is, when the reminder fired
//   content              string   the message's text, the title of a message without a reminder payload
//   reminderTitle        var      the payload's title; null or undefined when the message has no payload
//   reminderDescription  var      the payload's description, or null
//   reminderRepeatText   var      the service's wording of the rule, or null (an empty text still counts)
//   creator              string   the creator's display name, resolved by the chat from the payload's
//                                 "reminderCreatedBy"; empty when the payload names nobody
// The card takes the full width it is given and centres itself in it, at most 360 wide.
Item {
    id: card
    objectName: "reminderCard"

    property date createdAt
    property string content
    property var reminderTitle
    property var reminderDescription
    property var reminderRepeatText
    property string creator

    readonly property bool hasPayload: reminderTitle !== undefined && reminderTitle !== null
    // The app's short clock (24-hour, no seconds): Qt's short format of some locales keeps the seconds.
    readonly property string headerText: "⏰ Nhắc nhở · " + createdAt.toLocaleTimeString(Qt.locale(), "HH:mm")
    readonly property string titleText: hasPayload ? reminderTitle : content
    readonly property string descriptionText: hasPayload && reminderDescription ? reminderDescription : ""
    // The repeat text when the payload has one (even empty), then "tạo bởi " and the creator when named.
    readonly property string footerText: {
        const parts = []
        if (hasPayload && reminderRepeatText !== undefined && reminderRepeatText !== null)
            parts.push(String(reminderRepeatText))
        if (creator !== "")
            parts.push("tạo bởi " + creator)
        return parts.join(" · ")
    }

    readonly property color orange: "#ff9500"

    implicitWidth: box.width
    implicitHeight: box.height + 12

    Rectangle {
        id: box
        objectName: "cardBox"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 6
        width: Math.min(card.width > 0 ? card.width : 360, 360)
        height: lines.implicitHeight + 24
        radius: 14
        color: Qt.rgba(1, 0.584, 0, 0.12)
        border.width: 1
        border.color: Qt.rgba(1, 0.584, 0, 0.35)

        ColumnLayout {
            id: lines
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 4

            Label {
                objectName: "cardHeader"
                text: card.headerText
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: card.orange
                Layout.fillWidth: true
            }
            Label {
                objectName: "cardTitle"
                text: card.titleText
                textFormat: Text.PlainText
                font.pixelSize: 17
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                objectName: "cardDescription"
                visible: card.descriptionText !== ""
                text: card.descriptionText
                textFormat: Text.PlainText
                font.pixelSize: 15
                color: "#8a8a8e"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                objectName: "cardFooter"
                text: card.footerText
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: Qt.rgba(0.24, 0.24, 0.26, 0.45)
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }
}
