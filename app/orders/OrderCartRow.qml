pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One cart line of the order form: name and line total, its toppings, the topping button when the product
// offers toppings, the unit price and the quantity stepper, whose number can also be typed (a desktop has a
// keyboard: 150 cakes are not 149 clicks), 0 to 999 and taken on Enter or when the field is left. Swiping it
// open or pressing Delete removes it; a quantity stepped or typed down to 0 removes it too (the view model's
// rule).
SwipeDelegate {
    id: row

    required property int index
    required property string key
    required property string productId
    required property string name
    required property real unitPrice
    required property int quantity
    required property real lineTotal
    required property var toppingLines
    required property var toppingIds
    required property OrderViewModel orderModel

    signal toppingsRequested(string productId, string lineKey, var selected)

    objectName: "cartRow_" + index
    padding: 8
    focusPolicy: Qt.StrongFocus
    Keys.onDeletePressed: orderModel.removeRows([index])
    background: Rectangle { color: "white"; radius: 6 }

    swipe.right: Button {
        objectName: "deleteButton"
        anchors.right: parent.right
        height: parent.height
        text: "Xóa"
        palette.button: "#ff3b30"
        palette.buttonText: "white"
        onClicked: row.orderModel.removeRows([row.index])
    }

    contentItem: ColumnLayout {
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            Label {
                objectName: "nameLabel"
                text: row.name
                textFormat: Text.PlainText
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                objectName: "lineTotalLabel"
                text: row.orderModel.money(row.lineTotal)
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
        }
        Column {
            Layout.fillWidth: true
            Repeater {
                model: row.toppingLines
                delegate: Label {
                    required property string modelData
                    text: modelData
                    textFormat: Text.PlainText
                    color: Theme.secondaryLabel
                    font.pixelSize: 12
                }
            }
        }
        Button {
            objectName: "toppingButton"
            visible: row.orderModel.offersToppings(row.productId)
            flat: true
            font.pixelSize: 12
            font.weight: Font.Medium
            text: row.toppingIds.length === 0 ? "Thêm món phụ" : "Sửa món phụ"
            onClicked: row.toppingsRequested(row.productId, row.key, row.toppingIds)
        }
        RowLayout {
            Layout.fillWidth: true
            Label {
                text: row.orderModel.money(row.unitPrice)
                color: Theme.secondaryLabel
                font.pixelSize: 12
                Layout.fillWidth: true
            }
            Label {
                objectName: "quantityLabel"
                text: "SL " + row.quantity
                font.pixelSize: 14
            }
            QuantityStepper {
                objectName: "quantityBox"
                from: 0
                to: 999
                editable: true
                inputMethodHints: Qt.ImhDigitsOnly
                value: row.quantity
                onValueModified: {
                    // At 0 the line goes, and the row with it: the focus leaves the stepper first, so that it stays
                    // in the form instead of going with the row.
                    if (value === 0)
                        row.forceActiveFocus()
                    row.orderModel.setQuantityOf(row.key, value)
                }
            }
        }
    }
}
