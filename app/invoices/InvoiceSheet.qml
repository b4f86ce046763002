import QtQuick
import QtQuick.Controls
import Marovelle

// The draft MISA e-invoice of a chat's conversation (given as the properties below). One view model per
// presentation, made when the sheet opens, with the buyer filled from the conversation and then from the
// customer record; closing drops it, while a submit or a lookup still on its way finishes without the
// sheet. The opener destroys the sheet once it has closed.
ToolSheet {
    id: sheet
    objectName: "invoiceSheet"

    property AppSession session: Session
    property string conversationId
    property string customerId
    property string contactName
    property string contactPhone
    readonly property alias host: host

    title: "Hóa đơn MISA"
    ready: host.model !== null

    onAboutToShow: host.start()

    InvoiceSheetHost {
        id: host
        session: sheet.session
        conversationId: sheet.conversationId
        customerId: sheet.customerId
        contactName: sheet.contactName
        contactPhone: sheet.contactPhone
    }

    Loader {
        anchors.fill: parent
        active: host.model !== null
        sourceComponent: InvoiceForm {
            model: host.model
            onCloseRequested: sheet.close()
        }
    }
}
