import QtQuick
import QtQuick.Controls
import Marovelle

// The bank-transfer QR of a chat's conversation (given as the properties below): the banks, the saved
// accounts and the customer's payable orders load once per presentation; the QR is made by the service and
// sent into the chat. Closing drops the view model, while a generation, a send or an account change still
// on its way finishes without the sheet. The opener destroys the sheet once it has closed.
ToolSheet {
    id: sheet
    objectName: "paymentQRSheet"

    property AppSession session: Session
    property string conversationId
    property string customerId
    // Given to every tool sheet; not used here.
    property string contactName
    property string contactPhone
    readonly property alias host: host

    title: "Mã QR thanh toán"
    ready: host.model !== null

    onAboutToShow: host.start()

    PaymentQRSheetHost {
        id: host
        session: sheet.session
        conversationId: sheet.conversationId
        customerId: sheet.customerId
    }

    Loader {
        anchors.fill: parent
        active: host.model !== null
        sourceComponent: PaymentQRForm {
            model: host.model
            onCloseRequested: sheet.close()
        }
    }
}
