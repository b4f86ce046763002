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

    footer: DialogButtonBox {
        // "Hủy" first and the action after it, in every alert of the app (the platform's own
        // order differs between desktops).
        buttonLayout: DialogButtonBox.AndroidLayout // qmllint disable type
        Button {
            objectName: "errorClose"
            text: "Đóng"
            // Qt 6.4's tooling does not know the roles DialogButtonBox takes over from the platform's dialogs.
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }
    }
}
