pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// Where the amount comes from: the customer's payable orders, ticked one by one (with the toggle to every
// customer's orders), or a number typed in the member's number format. Switching keeps the ticks, the
// typed amount and the content.
ColumnLayout {
    id: section
    objectName: "amountSection"

    required property PaymentQRViewModel model
    readonly property bool manual: model.mode === PaymentQRViewModel.Manual

    spacing: 6

    TabBar {
        objectName: "modePicker"
        Layout.fillWidth: true
        currentIndex: section.manual ? 1 : 0
        SegmentButton {
            objectName: "ordersTab"
            text: "Từ đơn hàng"
            onClicked: section.model.mode = PaymentQRViewModel.Orders
        }
        SegmentButton {
            objectName: "manualTab"
            text: "Nhập tay"
            onClicked: section.model.mode = PaymentQRViewModel.Manual
        }
    }

    ColumnLayout {
        objectName: "ordersList"
        visible: !section.manual
        Layout.fillWidth: true
        spacing: 4

        Switch {
            objectName: "allOrdersSwitch"
            visible: section.model.hasCustomer
            text: "Hiện đơn của tất cả khách"
            checked: section.model.orderPick.allOrders
            onToggled: {
                section.model.orderPick.allOrders = checked
                section.model.startLoadOrders()
            }
        }
        Item {
            objectName: "ordersStatus"
            visible: section.model.orderPick.orders.length === 0
            Layout.fillWidth: true
            implicitHeight: Math.max(ordersSpinner.implicitHeight, noOrders.implicitHeight)
            BusyIndicator {
                id: ordersSpinner
                anchors.centerIn: parent
                visible: section.model.orderPick.isLoadingOrders
                running: visible
            }
            Label {
                id: noOrders
                objectName: "noOrders"
                anchors.verticalCenter: parent.verticalCenter
                visible: !section.model.orderPick.isLoadingOrders
                text: "Không có đơn nào cần thu tiền"
                      + (section.model.hasCustomer && !section.model.orderPick.allOrders ? " của khách này" : "") + "."
                color: Theme.secondaryLabel
                font.pixelSize: 13
            }
        }
        Repeater {
            model: section.model.orderPick.orders
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                readonly property bool picked: section.model.orderPick.pickedIds.indexOf(modelData.id) >= 0
                objectName: "order_" + modelData.id
                Layout.fillWidth: true
                padding: 6
                onClicked: section.model.toggle(row.modelData.id)
                contentItem: RowLayout {
                    spacing: 10
                    SymbolIcon {
                        objectName: "pickMark"
                        name: row.picked ? "checkmark.circle.fill" : "circle"
                        color: row.picked ? Theme.blue : Theme.secondaryLabel
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                    }
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        Label {
                            text: row.modelData.orderNumber
                            textFormat: Text.PlainText
                            font.weight: Font.DemiBold
                        }
                        Label {
                            text: row.modelData.customer + " · " + OrderStatuses.title(row.modelData.status)
                            textFormat: Text.PlainText
                            color: Theme.secondaryLabel
                            font.pixelSize: 12
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                    }
                    Label {
                        text: row.modelData.total
                        font.pixelSize: 14
                    }
                }
            }
        }
        RowLayout {
            objectName: "pickedSummary"
            Layout.fillWidth: true
            Layout.topMargin: 4
            Label {
                objectName: "pickedCount"
                text: "Đã chọn " + section.model.orderPick.pickedCount + " đơn"
                font.pixelSize: 14
                Layout.fillWidth: true
            }
            Label {
                objectName: "pickedTotal"
                text: section.model.money(section.model.orderPick.pickedTotal)
                font.pixelSize: 14
                font.bold: true
                color: Theme.blue
            }
        }
    }

    RowLayout {
        objectName: "manualAmount"
        visible: section.manual
        Layout.fillWidth: true
        TextField {
            objectName: "amountField"
            Layout.fillWidth: true
            placeholderText: "Số tiền"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            Component.onCompleted: text = section.model.amountText
            onTextEdited: section.model.amountText = text
            onEditingFinished: text = section.model.amountText
        }
        Label { text: "₫"; color: Theme.secondaryLabel }
    }
}
