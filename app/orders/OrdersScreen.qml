import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The orders tab: the list column beside the detail pane when wide, else one navigation stack of the list
// and the opened orders. Its state (one view model for the screen's life, the workspace's row fields and
// sort, the selection) is C++; the shell makes a new screen for every workspace.
Item {
    id: root

    // The signed-in session.
    property AppSession session
    property bool regular: true
    readonly property alias controller: ordersController

    objectName: "ordersScreen"

    OrdersScreenController {
        id: ordersController
        session: root.session
        catalog: OrderStatuses
    }

    Loader {
        objectName: "layout"
        anchors.fill: parent
        sourceComponent: root.regular ? wideLayout : stackedLayout
    }

    // The wide layout's detail pane before an order is chosen.
    Component {
        id: placeholder
        DetailPlaceholder {
            objectName: "detailPlaceholder"
            title: "Chọn một đơn hàng"
            systemImage: "shippingbox"
            message: "Chọn đơn ở danh sách bên trái để xem chi tiết, đổi trạng thái và tạo mã QR thanh toán."
        }
    }

    Component {
        id: wideLayout
        TwoPane {
            listWidth: 360
            list: Component {
                OrdersPane {
                    wide: true
                }
            }
            detail: Component {
                Loader {
                    id: side
                    objectName: "detailSide"
                    // A fresh detail for every order chosen.
                    property string orderId: ordersController.selectedId
                    onOrderIdChanged: side.show()
                    Component.onCompleted: side.show()
                    function show() {
                        side.sourceComponent = null
                        side.sourceComponent = side.orderId !== "" ? sideDetail : placeholder
                    }
                }
            }
        }
    }

    Component {
        id: stackedLayout
        StackView {
            id: stack
            objectName: "ordersStack"
            initialItem: OrdersPane {
                wide: false
                onOpened: orderId => stack.push(stackPage, { orderId: orderId }, StackView.Immediate)
            }
        }
    }

    component OrdersPane: Page {
        id: pane

        property bool wide: false

        signal opened(string orderId)

        objectName: "ordersPane"
        title: "Đơn hàng"
        background: Rectangle { color: "white" }

        header: ToolBar {
            background: Rectangle { color: Theme.barBackground }
            // The title keeps clear of the window's top edge, as the other tabs' titles do.
            topPadding: 10
            bottomPadding: 4
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 8

                Label {
                    text: "Đơn hàng"
                    font.pixelSize: 20
                    font.bold: true
                    Layout.fillWidth: true
                }
                // Needs only "orders:manage": the list's own permission does not matter here.
                ToolButton {
                    objectName: "createButton"
                    visible: ordersController.canManage
                    Accessible.name: "Tạo đơn hàng"
                    onClicked: ordersController.showCreate = true

                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        name: "plus.circle.fill"
                        color: Theme.blue
                    }
                }
            }
        }

        EmptyStateView {
            objectName: "noPermission"
            anchors.fill: parent
            visible: !ordersController.canView
            title: "Chưa được cấp quyền"
            systemImage: "lock"
            message: "Tài khoản của bạn chưa có quyền xem đơn hàng. Liên hệ quản trị viên."
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: ordersController.canView && ordersController.model === null
            visible: running
        }
        Loader {
            anchors.fill: parent
            active: ordersController.canView && ordersController.model !== null
            sourceComponent: OrderList {
                controller: ordersController
                selectable: pane.wide
                selectedId: pane.wide ? ordersController.selectedId : ""
                onPicked: orderId => ordersController.select(orderId)
                onOpened: orderId => pane.opened(orderId)
                onPickFields: fieldsSheet.open()
            }
        }
    }

    Component {
        id: sideDetail
        OrderDetailView {
            orderId: ordersController.selectedId
            list: ordersController.model
            statuses: ordersController.menus.statuses
        }
    }

    Component {
        id: stackPage
        OrderDetailView {
            id: pushed
            objectName: "orderPage"
            showsBack: true
            list: ordersController.model
            statuses: ordersController.menus.statuses
            onBack: pushed.StackView.view.pop(StackView.Immediate)
        }
    }

    // One sheet per presentation of "+"; every order it creates reloads the list.
    Loader {
        objectName: "newOrderLoader"
        active: ordersController.showCreate
        sourceComponent: NewOrderSheet {
            session: root.session
            Component.onCompleted: open()
            onCreated: ordersController.reloadAfterCreate()
            // Not inside the sheet's own signal, since the Loader destroys it. (Qt 6.4's tooling cannot tell that
            // Qt.callLater is a method.)
            onClosed: Qt.callLater(() => { ordersController.showCreate = false }) // qmllint disable type
        }
    }

    OrderListFieldsSheet {
        id: fieldsSheet
        parent: Overlay.overlay
        controller: ordersController
    }
}
