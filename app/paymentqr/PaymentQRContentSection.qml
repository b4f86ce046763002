import QtQuick
import Marovelle

// The transfer content written into the QR, at most 50 characters as the member sees them (typed or pasted
// text is cut there). With ticked orders the placeholder previews the content the service writes itself.
PlainTextField {
    id: field
    objectName: "contentField"

    required property PaymentQRViewModel model

    placeholder: model.mode === PaymentQRViewModel.Orders && model.orderPick.pickedCount > 0
                 ? model.orderPick.autoContent : "Ví dụ: Thanh toan don hang"
    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
    text: model.contentText
    onTextEdited: {
        model.contentText = text
        // The model kept less than was typed without changing (the same 50 characters as before): show what it
        // holds, and keep following it.
        if (text !== model.contentText)
            text = Qt.binding(() => field.model.contentText)
    }
}
