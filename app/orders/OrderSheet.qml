import QtQuick
import QtQuick.Controls
import Marovelle

// The sheet in which a member creates an order for a chat's customer or edits an order from that chat
// (the chat's context comes as the properties below; the order form offers the AI draft only with a
// message id). Empty context makes it the orders screen's new-order sheet. One view model per
// presentation, made when the sheet opens; closing drops it, while a save still on its way finishes
// without the sheet. The opener destroys the sheet once it has closed.
ToolSheet {
    id: sheet
    objectName: "orderSheet"

    property AppSession session: Session
    property string conversationId
    property string customerId
    property string contactName
    property string contactPhone
    property string lastMessageId
    property string editingOrderId
    readonly property alias host: host

    // The view model saved a new order (once per order).
    signal created()

    title: editingOrderId === "" ? "Tạo đơn hàng" : "Sửa đơn hàng"
    ready: host.model !== null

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
