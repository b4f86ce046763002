import QtQuick
import QtQuick.Controls
import Marovelle

// The bar above a composer's input while the member replies to a message: a blue stripe, the title ("Đang trả
// lời …") and a one-line preview of the message, and the cancel button, which drops the reply target (the
// draft stays). Plain, it spans the composer's bar; `boxed`, it is a card on the screen's ground.
Item {
    id: root

    property string title
    property string preview
    property bool boxed: false
    property string cancelName: "Bỏ trả lời"

    signal cancelled()

    implicitHeight: boxed ? card.height + 6 : 52

    Rectangle {
        id: card
        objectName: "replyCard"
        x: root.boxed ? 10 : 0
        y: root.boxed ? 6 : 0
        width: root.boxed ? Math.min(360, root.width - 20) : root.width
        height: root.boxed ? Math.max(30, texts.implicitHeight) + 12 : 52
        radius: root.boxed ? 12 : 0
        color: root.boxed ? Theme.chatOther : Theme.barBackground
    }
    Rectangle {
        id: stripe
        x: card.x + (root.boxed ? 10 : 12)
        y: root.boxed ? card.y + (card.height - height) / 2 : 8
        width: 3
        height: root.boxed ? 30 : 44
        radius: root.boxed ? 2 : 0
        color: Theme.blue
    }
    Column {
        id: texts
        anchors.left: stripe.right
        anchors.leftMargin: 8
        anchors.right: cancelButton.left
        anchors.rightMargin: 8
        anchors.verticalCenter: stripe.verticalCenter
        spacing: root.boxed ? 0 : 1
        Label {
            objectName: "replyTitle"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: root.boxed ? Font.DemiBold : Font.Bold
            color: Theme.blue
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Label {
            objectName: "replyPreview"
            width: parent.width
            text: root.preview
            textFormat: Text.PlainText
            font.pixelSize: root.boxed ? 13 : 12
            color: Theme.secondaryLabel
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    ToolButton {
        id: cancelButton
        objectName: "cancelReply"
        x: card.x + card.width - width - (root.boxed ? 10 : 12)
        anchors.verticalCenter: stripe.verticalCenter
        width: root.boxed ? 18 : 28
        height: width
        padding: root.boxed ? 0 : 6
        Accessible.name: root.cancelName
        onClicked: root.cancelled()
        contentItem: SymbolIcon { name: "xmark.circle.fill"; color: Theme.secondaryLabel }
    }
}
