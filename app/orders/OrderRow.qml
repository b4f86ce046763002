import QtQuick
import QtQuick.Controls
import Marovelle

// One order of the list: number and status, customer and total, the date line (only with a creation time)
// and the chosen extra lines. Every text of the order is shown as plain text.
Column {
    id: root

    property string orderNumber
    property string status
    property string customer
    property string totalText
    // "" when the order has no creation time.
    property string dateLine
    // [{title, value}]
    property var extras: []
    property var statuses: []

    topPadding: 3
    bottomPadding: 3
    spacing: 6

    Item {
        width: root.width
        height: Math.max(numberText.implicitHeight, badge.implicitHeight)

        Label {
            id: numberText
            objectName: "orderNumber"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - badge.width - 8
            text: root.orderNumber
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        StatusBadge {
            id: badge
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: implicitWidth
            height: implicitHeight
            raw: root.status
            statuses: root.statuses
        }
    }
    Item {
        width: root.width
        height: Math.max(customerText.implicitHeight, totalLabel.implicitHeight)

        Label {
            id: customerText
            objectName: "customer"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - totalLabel.implicitWidth - 8
            text: root.customer
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 14
            color: Theme.secondaryLabel
        }
        Label {
            id: totalLabel
            objectName: "total"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.totalText
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: Theme.blue
        }
    }
    Label {
        objectName: "dateLine"
        visible: root.dateLine !== ""
        width: root.width
        text: root.dateLine
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: "#a0a0a8"
    }
    Repeater {
        model: root.extras
        delegate: Label {
            required property var modelData
            objectName: "extraLine"
            width: root.width
            text: modelData.title + ": " + modelData.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
    }
}
