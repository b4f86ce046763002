import QtQuick
import QtQuick.Controls
import Marovelle

// The reaction chips under a bubble, one per reaction in the message's order: the emoji and how many chose
// it, blue when the member is among them. A tap reacts with that emoji.
//
// Properties:
//   reactions  the message's reactions ({emoji, count, userIds} each, the "reactions" role)
//   myId       the signed-in member's user id
// Signals:
//   reacted(emoji)
Row {
    id: root

    property var reactions: []
    property string myId

    signal reacted(string emoji)

    leftPadding: 4
    rightPadding: 4
    spacing: 4

    Repeater {
        model: root.reactions
        AbstractButton {
            id: chip
            required property var modelData
            required property int index
            readonly property bool mine: (chip.modelData.userIds ?? []).indexOf(root.myId) >= 0
            objectName: "chip" + index
            leftPadding: 8
            rightPadding: 8
            topPadding: 3
            bottomPadding: 3
            Accessible.name: chip.modelData.emoji + " " + chip.modelData.count + " người"
            onClicked: root.reacted(chip.modelData.emoji)

            background: Rectangle {
                objectName: "chipBackground"
                radius: height / 2
                color: chip.mine ? Qt.rgba(0, 0.518, 1, 0.18) : Qt.rgba(0.24, 0.24, 0.26, 0.6 * 0.14)
                border.width: 1
                border.color: chip.mine ? Theme.blue : "transparent"
            }
            contentItem: Row {
                spacing: 3
                // In the colour emoji font, a little larger than the text: a colour emoji draws smaller than
                // letters of the same size.
                Label {
                    objectName: "chipEmoji"
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.modelData.emoji
                    textFormat: Text.PlainText
                    font.family: Theme.emojiFamily
                    font.pixelSize: 18
                }
                Label {
                    objectName: "chipCount"
                    anchors.verticalCenter: parent.verticalCenter
                    text: String(chip.modelData.count)
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: Theme.secondaryLabel
                }
            }
        }
    }
}
