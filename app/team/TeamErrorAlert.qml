import QtQuick
import QtQuick.Controls
import Marovelle

// "Có lỗi" over a team screen or sheet: the view model's error text while `shown`; closing it, by any
// means, clears the text.
Dialog {
    id: alert

    property TeamViewModel model
    property bool shown: true

    title: "Có lỗi"
    modal: true
    Overlay.modal: SheetDim {}
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 40 : 340, 340)
    visible: alert.shown && alert.model !== null && alert.model.hasError
    onClosed: if (alert.model) alert.model.clearError()

    Label {
        objectName: "errorText"
        anchors.fill: parent
        text: alert.model ? alert.model.errorMessage : ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }

    footer: CloseButtons {
        closeName: "errorClose"
    }
}
