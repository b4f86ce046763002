pragma Singleton

import QtQuick

// The one table of the chat's tool sheets: the address of each tool's sheet. A feature that brings a sheet
// enters its address here; a tool whose address is empty is not offered in the tools menu (nor, for the
// order sheet, the edit-order button of a message). Each sheet is a Popup that the chat opens once loaded,
// destroys when it has closed (so every presentation starts afresh) and that closes itself when done. Every
// sheet is given conversationId and, when the chat has one, its session; every sheet but the assistant also
// the customer as plain values (customerId, contactName, contactPhone; empty when absent); besides:
//   assistant  its signals insert(text) and send(text) hand an answer to the chat
//   order      lastMessageId (the newest message an AI draft can start from, "" for none) and
//              editingOrderId ("" for a new order)
QtObject {
    property url assistant: Qt.resolvedUrl("AssistantSheet.qml")
    property url order: Qt.resolvedUrl("../orders/OrderSheet.qml")
    property url invoice: Qt.resolvedUrl("../invoices/InvoiceSheet.qml")
    property url paymentQR: Qt.resolvedUrl("../paymentqr/PaymentQRSheet.qml")

    function addressOf(tool: string): url {
        switch (tool) {
        case "assistant": return assistant
        case "order": return order
        case "invoice": return invoice
        case "paymentQR": return paymentQR
        }
        return ""
    }

    function offers(tool: string): bool {
        return String(addressOf(tool)) !== ""
    }
}
