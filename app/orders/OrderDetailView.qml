import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// One order of the orders screen: number, time and status (changed from a menu by a member who may manage
// orders), kind and options, customer, products with toppings, totals, payment, shipping and note; the
// print button in the bar. Its state is C++ (OrderDetailController): the screen is made anew per order.
Page {
    id: view

    required property string orderId
    // The orders screen's list view model: it lends its copy of the order, takes a status change here in
    // place and reloads after a booking or a cancellation.
    property OrdersViewModel list: null
    // {key, name, color} of the workspace's statuses, in catalog order.
    property var statuses: []
    property bool showsBack: false
    readonly property alias controller: detail
    readonly property var rows: detail.rows

    // The order's customer, shown over the detail while set (its back button clears it).
    property string shownCustomerId: ""

    signal back()

    objectName: "orderDetail"
    background: Rectangle { color: "white" }

    OrderDetailController {
        id: detail
        list: view.list
        catalog: OrderStatuses
        orderId: view.orderId
    }

    header: ToolBar {
        background: Rectangle { color: Theme.barBackground }
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "backButton"
                visible: view.showsBack
                text: "‹ Đơn hàng"
                Accessible.name: "Quay lại"
                onClicked: view.back()
            }
            Label {
                text: "Chi tiết đơn"
                font.pixelSize: 17
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "printButton"
                enabled: !detail.print.printing
                Accessible.name: "In hóa đơn"
                onClicked: detail.startPrint()
                contentItem: Item {
                    implicitWidth: 24
                    implicitHeight: 24
                    BusyIndicator {
                        anchors.fill: parent
                        running: detail.print.printing
                        visible: running
                    }
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        visible: !detail.print.printing
                        name: "printer"
                        color: Theme.blue
                    }
                }
            }
        }
    }

    Flickable {
        id: flick
        objectName: "detailScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 20

            DetailSection {
                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        spacing: 4
                        Label {
                            objectName: "orderNumber"
                            text: view.rows.number
                            textFormat: Text.PlainText
                            font.pixelSize: 20
                            font.bold: true
                        }
                        Label {
                            objectName: "createdAt"
                            visible: view.rows.created !== ""
                            text: view.rows.created
                            color: Theme.secondaryLabel
                            font.pixelSize: 13
                        }
                    }
                    Item { Layout.fillWidth: true }
                    StatusBadge {
                        objectName: "statusBadge"
                        raw: view.rows.status
                        statuses: view.statuses
                    }
                }
                ActionRow {
                    objectName: "statusMenuButton"
                    visible: detail.canManage
                    enabled: !detail.busy
                    text: "Chuyển trạng thái"
                    symbol: "arrow.triangle.2.circlepath"
                    trailingSymbol: "chevron.up.chevron.down"
                    busy: detail.busy
                    onClicked: statusMenu.popup()

                    Menu {
                        id: statusMenu
                        objectName: "statusMenu"
                        Repeater {
                            model: view.statuses
                            delegate: PlainMenuItem {
                                required property var modelData
                                objectName: "status_" + modelData.key
                                text: modelData.name
                                checkable: true
                                checked: modelData.key === view.rows.status
                                onTriggered: detail.startChangeStatus(modelData.key)
                            }
                        }
                    }
                }
            }

            DetailSection {
                objectName: "infoSection"
                title: "Phân loại & thông tin thêm"
                visible: view.rows.hasInfoSection
                ValueRow {
                    objectName: "orderType"
                    visible: view.rows.typeLabel !== ""
                    title: "Phân loại"
                    value: view.rows.typeLabel
                }
                ValueRow {
                    visible: view.rows.origin !== ""
                    title: "Nguồn đến"
                    value: view.rows.origin
                }
                Repeater {
                    model: view.rows.options
                    delegate: ValueRow {
                        required property var modelData
                        title: modelData.name
                        value: modelData.value
                    }
                }
            }

            DetailSection {
                title: "Khách hàng"
                ValueRow {
                    objectName: "customerName"
                    visible: !view.rows.customerIsLink
                    title: "Tên"
                    value: view.rows.customerName
                }
                AbstractButton {
                    objectName: "customerLink"
                    visible: view.rows.customerIsLink
                    Layout.fillWidth: true
                    implicitHeight: 28
                    onClicked: view.shownCustomerId = view.rows.customerId
                    contentItem: RowLayout {
                        ValueRow {
                            objectName: "customerLinkName"
                            title: "Tên"
                            value: view.rows.customerName
                        }
                        SymbolIcon {
                            name: "chevron.right"
                            color: Theme.secondaryLabel
                            Layout.preferredWidth: 12
                            Layout.preferredHeight: 12
                        }
                    }
                }
                ValueRow {
                    objectName: "customerPhone"
                    visible: view.rows.phone !== ""
                    title: "Điện thoại"
                    value: view.rows.phone
                }
                ValueRow {
                    objectName: "customerAddress"
                    visible: detail.customerAddress !== ""
                    title: "Địa chỉ"
                    value: detail.customerAddress
                }
            }

            DetailSection {
                title: "Sản phẩm"
                // The lines and their toppings are repeated inside positioners, which place rows made after
                // the layout (see the README's Qt Quick pitfalls). Each row takes its width from the section's
                // card, never from the list, which sizes itself from its rows (and a positioner leaves out a
                // row of no width).
                Column {
                    id: lineList
                    objectName: "lineList"
                    readonly property real rowWidth: parent ? parent.width : 0
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        objectName: "lines"
                        model: view.rows.lines
                        delegate: Column {
                            required property var modelData
                            objectName: "line"
                            width: lineList.rowWidth
                            spacing: 3
                            RowLayout {
                                width: parent.width
                                Label {
                                    objectName: "lineName"
                                    text: modelData.name + " × " + modelData.quantity
                                    textFormat: Text.PlainText
                                    font.pixelSize: 15
                                    font.weight: Font.Medium
                                    wrapMode: Text.Wrap
                                    Layout.fillWidth: true
                                }
                                Label {
                                    objectName: "lineAmount"
                                    text: modelData.amount
                                    font.pixelSize: 15
                                    Layout.leftMargin: 8
                                }
                            }
                            Repeater {
                                model: modelData.toppings
                                delegate: Label {
                                    required property string modelData
                                    objectName: "topping"
                                    width: lineList.rowWidth
                                    text: modelData
                                    textFormat: Text.PlainText
                                    color: Theme.secondaryLabel
                                    font.pixelSize: 12
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                }
            }

            DetailSection {
                ValueRow { objectName: "subtotal"; title: "Tạm tính"; value: view.rows.subtotal }
                ValueRow {
                    objectName: "discount"
                    visible: view.rows.discount !== ""
                    title: "Giảm giá"
                    value: view.rows.discount
                }
                ValueRow {
                    objectName: "total"
                    title: "Tổng cộng"
                    value: view.rows.total
                    strong: true
                    valueColor: Theme.blue
                }
            }

            Loader {
                objectName: "paymentLoader"
                active: detail.showsPayment
                visible: active
                Layout.fillWidth: true
                sourceComponent: paymentComponent
            }

            OrderShippingSection {
                controller: detail
                onShipRequested: view.openShipSheet()
            }

            DetailSection {
                objectName: "noteSection"
                title: "Ghi chú"
                visible: view.rows.note !== ""
                Label {
                    text: view.rows.note
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
    }

    Component {
        id: paymentComponent
        PaymentSection { controller: detail }
    }

    // One ship sheet per presentation, over a fresh model from the current order, channels and address.
    property ShipOrderViewModel shipModel: null
    function openShipSheet() {
        view.shipModel = detail.makeShipModel()
    }
    Loader {
        objectName: "shipSheetLoader"
        active: view.shipModel !== null
        sourceComponent: ShipSheet {
            parent: Overlay.overlay
            model: view.shipModel
            Component.onCompleted: open()
            onClosed: view.shipModel = null
        }
    }

    Loader {
        objectName: "customerPageLoader"
        parent: view
        anchors.fill: parent
        z: 10
        active: view.shownCustomerId !== ""
        sourceComponent: OrderCustomerView {
            customerId: view.shownCustomerId
            session: Session
            onBack: view.shownCustomerId = ""
        }
    }

    MessageAlert {
        objectName: "printNote"
        heading: "In hóa đơn"
        shown: detail.print.hasNote
        message: detail.print.note
        onDismissed: detail.clearPrintNote()
    }
    MessageAlert {
        objectName: "errorAlert"
        heading: "Có lỗi"
        shown: detail.hasError
        message: detail.error
        onDismissed: detail.clearError()
    }
}
