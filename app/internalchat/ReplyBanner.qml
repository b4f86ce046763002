import QtQuick
import QtQuick.Controls
import Marovelle

// The banner above the composer's input while the member replies to a message: "Đang trả lời" and the
// author, the message's preview, and "Hủy trả lời", which drops the reply target (the draft stays).
//
// Properties:
//   composer  InternalComposerState of the open chat (replyTitle, replyPreview, chat)
Item {
    id: root

    property InternalComposerState composer

    implicitHeight: card.height + 6

    Rectangle {
        id: card
        objectName: "replyCard"
        x: 10
        y: 6
        width: Math.min(360, root.width - 20)
        height: row.implicitHeight + 12
        radius: 12
        color: Theme.chatOther

        Row {
            id: row
            x: 10
            y: 6
            width: card.width - 20
            spacing: 8

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 3
                height: 30
                radius: 2
                color: Theme.blue
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - 3 - 18 - 2 * row.spacing
                Label {
                    objectName: "replyTitle"
                    width: parent.width
                    text: root.composer ? root.composer.replyTitle : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: Theme.blue
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Label {
                    objectName: "replyPreview"
                    width: parent.width
                    text: root.composer ? root.composer.replyPreview : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: Theme.secondaryLabel
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            AbstractButton {
                objectName: "cancelReply"
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                Accessible.name: "Hủy trả lời"
                onClicked: if (root.composer && root.composer.chat) root.composer.chat.cancelReply()
                contentItem: SymbolIcon { name: "xmark.circle.fill"; color: Theme.secondaryLabel }
            }
        }
    }
}
