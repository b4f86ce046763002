import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The customers screen's list pane, the same in both layouts: the title bar with the add button
// ("contacts:manage") and the calls button with its waiting-call badge ("inbox:view"), over the list, or
// over the reason there is none ("contacts:view" missing). The bar never depends on the list's permission.
Page {
    id: root

    property CustomersController screenState
    // The two-pane layout: a row tap shows its customer beside the list.
    property bool wide: false
    property int waitingCount: 0
    readonly property string callsName: waitingCount > 0 ? "Danh sách cuộc gọi, " + waitingCount + " đang chờ"
                                                         : "Danh sách cuộc gọi"

    objectName: "customersPane"
    title: "Khách hàng"
    background: Rectangle { color: "white" }

    header: ToolBar {
        background: Rectangle { color: Theme.barBackground }
        // The title keeps clear of the window's top edge, and the calls badge, which stands above its button,
        // stays inside the bar.
        topPadding: 10
        bottomPadding: 4
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8

            Label {
                text: "Khách hàng"
                font.pixelSize: 20
                font.bold: true
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "addCustomerButton"
                visible: root.screenState !== null && root.screenState.canManage
                Accessible.name: "Thêm khách hàng"
                icon.width: 20
                icon.height: 20
                onClicked: root.screenState.startNewCustomer()

                SymbolIcon {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    name: "person.badge.plus"
                    color: Theme.blue
                }
            }
            ToolButton {
                objectName: "callsButton"
                visible: root.screenState !== null && root.screenState.canCalls
                Accessible.name: root.callsName
                onClicked: root.screenState.openCalls()

                SymbolIcon {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    name: "phone.fill"
                    color: Theme.blue
                }
                Rectangle {
                    objectName: "callsBadge"
                    visible: root.waitingCount >= 1
                    x: parent.width / 2 + 9 - 4
                    y: parent.height / 2 - 9 - height / 2 - 4
                    width: Math.max(16, badgeText.implicitWidth + 8)
                    height: 16
                    radius: 8
                    color: "#ff3b30"

                    Label {
                        id: badgeText
                        objectName: "callsBadgeText"
                        anchors.centerIn: parent
                        text: root.waitingCount
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 10
                        font.bold: true
                    }
                }
            }
        }
    }

    EmptyStateView {
        objectName: "noPermission"
        anchors.fill: parent
        visible: root.screenState !== null && !root.screenState.canView
        title: "Chưa được cấp quyền"
        systemImage: "lock"
        message: "Tài khoản của bạn chưa có quyền xem khách hàng. Liên hệ quản trị viên."
    }
    BusyIndicator {
        anchors.centerIn: parent
        running: root.screenState === null || (root.screenState.canView && root.screenState.model === null)
        visible: running
    }
    Loader {
        anchors.fill: parent
        active: root.screenState !== null && root.screenState.canView && root.screenState.model !== null
        sourceComponent: CustomerList {
            viewModel: root.screenState.model
            screenState: root.screenState
            selectable: root.wide
            selectedId: root.wide && !root.screenState.showCalls ? root.screenState.selectedId : ""
            onPicked: customerId => root.screenState.select(customerId)
            onOpened: customerId => root.screenState.push(customerId)
        }
    }
}
