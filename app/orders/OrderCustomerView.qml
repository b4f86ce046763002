import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The customer of an order, pushed from the order detail's name row: a spinner, then the customers
// feature's detail for the loaded customer (without a list to tell of renames, nor label editing here), or
// "Không tải được" with "Thử lại".
Page {
    id: page

    required property string customerId
    property AppSession session

    signal back()

    objectName: "orderCustomerView"
    background: Rectangle { color: Theme.chatOther }

    OrderCustomerLoader {
        id: loader
        session: page.session
        customerId: page.customerId
    }
    Component.onCompleted: loader.start()

    header: ToolBar {
        background: Rectangle { color: Theme.barBackground }
        ToolButton {
            objectName: "customerBackButton"
            text: "‹ Chi tiết đơn"
            Accessible.name: "Quay lại"
            onClicked: page.back()
        }
    }

    Loader {
        objectName: "customerDetailLoader"
        anchors.fill: parent
        active: loader.loaded
        sourceComponent: CustomerDetailView {
            session: page.session
            customerId: page.customerId
            labelChooser: loader.labelChooser
            customerSource: loader
        }
    }
    EmptyStateView {
        objectName: "customerLoadError"
        anchors.fill: parent
        visible: !loader.loaded && loader.hasError
        title: "Không tải được"
        systemImage: "wifi.exclamationmark"
        message: loader.error

        Button {
            objectName: "customerRetry"
            text: "Thử lại"
            onClicked: loader.retry()
        }
    }
    BusyIndicator {
        objectName: "customerSpinner"
        anchors.centerIn: parent
        running: !loader.loaded && !loader.hasError
        visible: running
    }
}
