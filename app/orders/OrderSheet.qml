import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The sheet in which a member creates an order for a chat's customer or edits an order from that chat
// (the chat's context comes as the properties below; the order form offers the AI draft only with a
// message id). Empty context makes it the orders screen's new-order sheet. One view model per
// presentation, made when the sheet opens; closing drops it, while a save still on its way finishes
// without the sheet. The opener destroys the sheet once it has closed.
Popup {
    id: sheet
    objectName: "orderSheet"

    property AppSession session: Session
    property string conversationId
    property string customerId
    property string contactName
    property string contactPhone
    property string lastMessageId
    property string editingOrderId
    readonly property string title: editingOrderId === "" ? "Tạo đơn hàng" : "Sửa đơn hàng"
    readonly property alias host: host

    // The view model saved a new order (once per order).
    signal created()

    parent: Overlay.overlay
    modal: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 32 : 560, 560)
    height: parent ? parent.height - 32 : 720
    padding: 0

    onAboutToShow: host.start()

    OrderSheetHost {
        id: host
        session: sheet.session
        catalog: OrderStatuses
        conversationId: sheet.conversationId
        customerId: sheet.customerId
        contactName: sheet.contactName
        contactPhone: sheet.contactPhone
        editingOrderId: sheet.editingOrderId
        onOrderCreated: sheet.created()
    }

    background: Rectangle { color: Theme.chatOther; radius: 12 }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            Layout.fillWidth: true
            background: Rectangle { color: Theme.barBackground; radius: 12 }
            RowLayout {
                anchors.fill: parent
                ToolButton {
                    objectName: "closeButton"
                    text: "Đóng"
                    onClicked: sheet.close()
                }
                Label {
                    objectName: "titleLabel"
                    text: sheet.title
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                Item { Layout.preferredWidth: 56 }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                anchors.centerIn: parent
                running: host.model === null
                visible: running
            }
            Loader {
                anchors.fill: parent
                active: host.model !== null
                sourceComponent: OrderForm {
                    model: host.model
                    productSearch: host.productSearch
                    customerSearch: host.customerSearch
                    lastMessageId: sheet.lastMessageId
                    onCloseRequested: sheet.close()
                }
            }
        }
    }
}
